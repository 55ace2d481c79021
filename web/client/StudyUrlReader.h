#pragma once

// Installs the reader of addresses that the study and the layers above it
// reach through Service<UrlReader> (FTP, HTTP, HTTPS and files over the
// clients of this folder).
void InstallUrlReader();
