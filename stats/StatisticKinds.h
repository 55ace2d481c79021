#pragma once

// The kind code of every statistic: one bit each.
enum StatisticKind : int
{
    KindF = 1,
    KindFm = 2,
    KindFn = 4,
    KindFt = 8,
    KindFc = 16,
    KindFd = 32,
    KindFi = 64,
    KindN = 128,
    KindNt = 256,
    KindFF = 512,
    KindFN = 1024,
    KindNN = 2048,
    KindFFi = 4096,
    KindFFN = 8192,
    KindAFC = 16384,
    KindAFCm = 32768,
    KindACP = 65536,
    KindACP2 = 131072,
    KindACPm = 262144,
    KindACP2m = 524288,
    KindCompound = 1048576,
};
