#pragma once

#include <string>

// How the panels and dialogs open web pages: through the program's link
// opener (the desktop's opener, given the address as one argument). An
// address that carries a password never reaches a command line: the browser
// is opened on a page of this run's private temporary folder that forwards
// to it.
namespace quorin
{

bool OpenPage(const std::string& address);
// Writes the forwarding page (mode 0600) and opens it; false when it cannot.
bool OpenPageCarryingSecret(const std::string& address);
// The forwarding page's text for an address (HTML-escaped into the page).
std::string ForwardingPageText(const std::string& address);

} // namespace quorin
