#pragma once

#include <string>

// The files the expertise writes for itself: the lemmatiser's input and
// result pair, made in this run's private temporary folder and removed on
// every path, and whole-file reads of its data files.
namespace quorin
{

// The ".dat" input (created exclusively) and its ".res" result beside it;
// both removed when the pair goes.
class TemporaryPair
{
public:
    TemporaryPair() = default;
    ~TemporaryPair();
    TemporaryPair(const TemporaryPair&) = delete;
    TemporaryPair& operator=(const TemporaryPair&) = delete;

    // False (nothing left behind) when the input cannot be made.
    bool Create(const std::string& contents);
    std::string ReadOutput() const;

    std::string input;
    std::string output;
};

// The whole file, empty when it cannot be read.
std::string ReadWholeTextFile(const std::string& path);

} // namespace quorin
