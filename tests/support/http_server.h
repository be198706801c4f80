#pragma once
// A small HTTP server on the loopback interface for the Windows-side and end-to-end tests: it
// answers GET and HEAD from an in-memory table and records what it was asked.
#include <atomic>
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

struct HttpRequest {
    std::string method;
    std::string path;  // the request target as sent, query included
    std::string userAgent;
    std::string accept;
};

struct HttpResponse {
    int status = 200;
    std::string body;
    // Of the body announced in Content-Length, only this many bytes are sent before the connection
    // closes; all of it when unset.
    std::optional<std::size_t> bytesSent;
    // Sent as the Location header when not empty (a redirect).
    std::string location;
    // A slow line: the body goes out this many bytes at a time, `pauseMs` apart; 0 sends it at once.
    std::size_t chunkBytes = 0;
    unsigned pauseMs = 0;
};

class HttpServer {
public:
    // Listens on 127.0.0.1:port (0: a free port, see port()) and serves from a background thread
    // until stop() or destruction. Throws std::runtime_error when it cannot listen.
    explicit HttpServer(std::uint16_t port = 0);
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    std::uint16_t port() const { return port_; }
    // "http://127.0.0.1:<port>" followed by the path.
    std::string url(const std::string& path) const;

    // GET and HEAD of exactly this path answer with this status and body (HEAD without the body);
    // a path not in the table answers 404.
    void serve(const std::string& path, const std::string& body, int status = 200);
    // GET of this path announces the whole body but sends only its first `bytesSent` bytes, then
    // closes the connection.
    void serveTruncated(const std::string& path, const std::string& body, std::size_t bytesSent);
    // GET and HEAD of this path answer with the redirect status and a Location header naming the
    // other path on this server, or, when `toPath` does not begin with a slash, that address as it is.
    void redirect(const std::string& path, const std::string& toPath, int status = 302);
    // GET of this path announces the whole body and sends it `chunkBytes` at a time, `pauseMs`
    // apart, as a slow line would; the client may hang up at any point.
    void serveSlowly(const std::string& path, const std::string& body, std::size_t chunkBytes, unsigned pauseMs);
    // Every request, whatever its path, answers with this status and body until answerFromTable().
    void answerEverythingWith(int status, const std::string& body = "");
    // Every connection is accepted and its request read, and then nothing is ever sent: a mirror
    // that stopped answering. Lasts until answerFromTable() or stop().
    void staySilent();
    void answerFromTable();

    // The requests received so far, in order of arrival.
    std::vector<HttpRequest> requests() const;
    void clearRequests();

    // Closes the listening socket and every connection and waits for the threads; the port is free
    // again afterwards. Called by the destructor; a second call does nothing.
    void stop();

private:
    struct Connection;

    void acceptLoop();
    void handle(Connection& connection);
    HttpResponse respond(const HttpRequest& request);
    bool isSilent() const;
    void joinFinished();

    std::uint16_t port_ = 0;
    std::uintptr_t listener_ = 0;  // the listening SOCKET, kept out of this header
    std::atomic<bool> stopping_{false};
    std::thread acceptor_;

    mutable std::mutex mutex_;
    std::map<std::string, HttpResponse> table_;
    std::optional<HttpResponse> everything_;
    bool silent_ = false;
    std::vector<HttpRequest> requests_;
    std::list<std::unique_ptr<Connection>> connections_;
};

}  // namespace testsupport
