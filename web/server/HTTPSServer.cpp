/*
 * Adds TLS to the plain HTTP server. Start builds one context from the certificate file and
 * NewConnection creates a TLS connection from it for each accepted socket; with no certificate
 * both fall back to the base class. The context must be complete before the base server starts,
 * and it is released on a failed start, on Stop and before a new Start.
 */
#include "web/server/HTTPSServer.h"

#include "platform/net/Socket.h"
#include "core/io/PosixFiles.h"
#include "web/server/HTTPSConnection.h"

#include <openssl/err.h>
#include <openssl/ssl.h>

#include <csignal>
#include <cstring>
#include <mutex>

namespace
{

// The library hands back the pointer Start registered as user data, which must be the server whose
// key is being read.
int KeyCallback(char* buffer, int size, int, void* data)
{
    const auto* server = static_cast<const HTTPSServer*>(data);
    return HTTPSServer::TlsKeyCallback(buffer, size, server->keyPassPhrase);
}

void InitialiseTlsOnce()
{
    static std::once_flag once;
    // Ignoring the signal affects the whole process, and happens only once a start with a
    // certificate is tried.
    std::call_once(once, [] {
        OPENSSL_init_ssl(OPENSSL_INIT_LOAD_SSL_STRINGS | OPENSSL_INIT_LOAD_CRYPTO_STRINGS, nullptr);
        // The library writes to sockets itself: a peer gone mid-record must
        // give a write error, not end the process.
        std::signal(SIGPIPE, SIG_IGN);
    });
}

} // namespace

HTTPSServer::~HTTPSServer() { Stop(); }

int HTTPSServer::TlsKeyCallback(char* buffer, int size, const std::string& passPhrase)
{
    // The ending zero needs a place too: a buffer of 1024 takes a phrase of at most 1023 bytes. An
    // empty phrase also returns 0.
    if (buffer == nullptr || size <= 0 || passPhrase.size() + 1 > static_cast<std::size_t>(size))
        return 0;
    std::memcpy(buffer, passPhrase.data(), passPhrase.size());
    buffer[passPhrase.size()] = '\0';
    return static_cast<int>(passPhrase.size());
}

void HTTPSServer::FreeContext()
{
    if (tlsContext != nullptr)
    {
        SSL_CTX_free(tlsContext);
        tlsContext = nullptr;
    }
}

int HTTPSServer::Start()
{
    // Dropping the old context first makes a restart read the certificate file again, and leaves
    // none behind when the certificate has been removed from the settings.
    FreeContext();
    if (certificateFile.empty())
        return HTTPServer::Start();
    InitialiseTlsOnce();
    tlsContext = SSL_CTX_new(TLS_server_method());
    if (tlsContext == nullptr)
        return StartCertificate;
    SSL_CTX_set_min_proto_version(tlsContext, TLS1_2_VERSION);
    const std::string path = posix_files::ToOsPath(certificateFile);
    // The chain is loaded before the key, since the key check compares the key with the
    // certificate already in the context. Both come from the same file.
    if (SSL_CTX_use_certificate_chain_file(tlsContext, path.c_str()) != 1)
    {
        ERR_clear_error();
        FreeContext();
        return StartCertificate;
    }
    SSL_CTX_set_default_passwd_cb(tlsContext, KeyCallback);
    SSL_CTX_set_default_passwd_cb_userdata(tlsContext, this);
    // A key that does not belong to the certificate would fail every handshake.
    if (SSL_CTX_use_PrivateKey_file(tlsContext, path.c_str(), SSL_FILETYPE_PEM) != 1
        || SSL_CTX_check_private_key(tlsContext) != 1)
    {
        ERR_clear_error();
        FreeContext();
        return StartPrivateKey;
    }
    // The pass phrase is needed only while the key is read.
    SSL_CTX_set_default_passwd_cb(tlsContext, nullptr);
    // Without this the context would keep a pointer to this server.
    SSL_CTX_set_default_passwd_cb_userdata(tlsContext, nullptr);
    const int result = HTTPServer::Start();
    if (result != StartOk)
        FreeContext();
    return result;
}

void HTTPSServer::Stop()
{
    // Open connections hold their own reference to the context.
    FreeContext();
    HTTPServer::Stop();
}

Connection* HTTPSServer::NewConnection(int socket, const std::string& peerAddress)
{
    if (certificateFile.empty() || tlsContext == nullptr)
        return HTTPServer::NewConnection(socket, peerAddress);
    auto connection = std::make_unique<HTTPSConnection>(*this, socket, peerAddress);
    if (!connection->Attach(tlsContext))
        return nullptr;
    // The pointer is taken before the move, which empties the unique_ptr. Until Adopt, a failure
    // simply destroys the connection; afterwards it has to go through Close.
    HTTPSConnection* added = connection.get();
    if (!Adopt(std::move(connection)))
        return nullptr;
    // The client may have spoken already.
    if (!added->Pump())
    {
        Close(*added);
        return nullptr;
    }
    return added;
}
