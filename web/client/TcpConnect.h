#pragma once

#include "core/text/String.h"

// Outbound TCP connections for the clients: names are resolved, each address
// is tried in turn, and the socket that connects is handed back non-blocking
// (close-on-exec), or -1. The connect is bounded by timeoutMs.
int ConnectTcp(const String& host, int port, int timeoutMs);

// Waits up to timeoutMs for the socket to be readable (or writable); true when
// it is, or when the peer hung up (the next read then tells).
bool WaitReadable(int fd, int timeoutMs);
bool WaitWritable(int fd, int timeoutMs);

void CloseTcp(int fd);

// True when the text is an IPv4 or IPv6 address literal (without brackets).
bool IsAddressLiteral(const String& host);
// The host without the brackets of an IPv6 literal ("[::1]" gives "::1").
String StripBrackets(const String& host);
