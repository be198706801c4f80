#include "tests/support/http_server.h"

#include <winsock2.h>
#include <ws2tcpip.h>

#include <algorithm>
#include <chrono>
#include <stdexcept>

namespace testsupport {

// One accepted client, owned by connections_ until its thread is joined. socket becomes
// INVALID_SOCKET under mutex_ once closed, so stop() never shuts down a closed socket; finished
// tells joinFinished() the thread is done.
struct HttpServer::Connection {
    SOCKET socket = INVALID_SOCKET;
    std::thread thread;
    std::atomic<bool> finished{false};
};

namespace {

// Unlisted codes get the phrase "Status"; the number on the status line is still the one asked
// for.
const char* reasonPhrase(int status) {
    switch (status) {
    case 200: return "OK";
    case 201: return "Created";
    case 204: return "No Content";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 304: return "Not Modified";
    case 400: return "Bad Request";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    case 501: return "Not Implemented";
    case 503: return "Service Unavailable";
    default: return "Status";
    }
}

std::string lowerAscii(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return text;
}

std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// The request line and the two headers the tests look at.
HttpRequest parseRequest(const std::string& head) {
    // Splits the head on CRLF. The first line "GET /a?x=1 HTTP/1.1" gives method "GET" and path
    // "/a?x=1", query included, so table lookups must match it exactly. A first line without a
    // space becomes the method, and the path stays empty.
    HttpRequest request;
    std::size_t lineStart = 0;
    bool first = true;
    while (lineStart < head.size()) {
        auto lineEnd = head.find("\r\n", lineStart);
        if (lineEnd == std::string::npos) {
            lineEnd = head.size();
        }
        const std::string line = head.substr(lineStart, lineEnd - lineStart);
        lineStart = lineEnd + 2;
        if (first) {
            first = false;
            const auto methodEnd = line.find(' ');
            const auto targetEnd = line.find(' ', methodEnd == std::string::npos ? line.size() : methodEnd + 1);
            request.method = line.substr(0, methodEnd);
            if (methodEnd != std::string::npos) {
                request.path = line.substr(methodEnd + 1, targetEnd == std::string::npos
                                                              ? std::string::npos
                                                              : targetEnd - methodEnd - 1);
            }
            continue;
        }
        // Lines without a colon are skipped, and a repeated header overwrites the earlier value.
        const auto colon = line.find(':');
        if (colon == std::string::npos) {
            continue;
        }
        const std::string name = lowerAscii(trimmed(line.substr(0, colon)));
        const std::string value = trimmed(line.substr(colon + 1));
        if (name == "user-agent") {
            request.userAgent = value;
        } else if (name == "accept") {
            request.accept = value;
        }
    }
    return request;
}

// Sends at most 64 KiB per call so the count fits in an int; a zero or failed send gives false.
bool sendAll(SOCKET socket, const std::string& data) {
    std::size_t sent = 0;
    while (sent < data.size()) {
        const int chunk = static_cast<int>(std::min<std::size_t>(data.size() - sent, 64 * 1024));
        const int count = send(socket, data.data() + sent, chunk, 0);
        if (count <= 0) {
            return false;
        }
        sent += static_cast<std::size_t>(count);
    }
    return true;
}

std::string socketError(const std::string& what) {
    return what + " failed with error " + std::to_string(WSAGetLastError());
}

}  // namespace

HttpServer::HttpServer(std::uint16_t port) {
    WSADATA data;
    // Each server runs its own WSAStartup, balanced by WSACleanup in the destructor or on each
    // failure path below.
    if (WSAStartup(MAKEWORD(2, 2), &data) != 0) {
        throw std::runtime_error("WSAStartup failed");
    }
    const SOCKET listener = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    if (listener == INVALID_SOCKET) {
        const std::string error = socketError("socket");
        WSACleanup();
        throw std::runtime_error(error);
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    int length = sizeof address;
    // getsockname reads back the bound port, so with port 0 the port chosen by the system lands in
    // port_ and in url().
    if (bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(listener, SOMAXCONN) != 0 ||
        getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        const std::string error = socketError("listening on 127.0.0.1:" + std::to_string(port));
        closesocket(listener);
        WSACleanup();
        throw std::runtime_error(error);
    }
    listener_ = listener;
    port_ = ntohs(address.sin_port);
    // Started last, once listener_ and port_ hold their final values.
    acceptor_ = std::thread([this] { acceptLoop(); });
}

HttpServer::~HttpServer() {
    stop();
    WSACleanup();
}

std::string HttpServer::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

void HttpServer::serve(const std::string& path, const std::string& body, int status) {
    std::lock_guard lock(mutex_);
    table_[path] = HttpResponse{status, body, std::nullopt, {}};
}

// Content-Length announces the whole body, but only its first bytesSent bytes go out: with a
// 100-byte body and bytesSent 40, the header says 100 and the client gets 40 before the close.
void HttpServer::serveTruncated(const std::string& path, const std::string& body, std::size_t bytesSent) {
    std::lock_guard lock(mutex_);
    table_[path] = HttpResponse{200, body, bytesSent, {}};
}

void HttpServer::redirect(const std::string& path, const std::string& toPath, int status) {
    std::lock_guard lock(mutex_);
    table_[path] = HttpResponse{status, "", std::nullopt, toPath.starts_with('/') ? url(toPath) : toPath};
}

void HttpServer::serveSlowly(const std::string& path, const std::string& body, std::size_t chunkBytes, unsigned pauseMs) {
    std::lock_guard lock(mutex_);
    table_[path] = HttpResponse{200, body, std::nullopt, {}, chunkBytes, pauseMs};
}

// Applies to every request, whatever its method or path, until answerFromTable().
void HttpServer::answerEverythingWith(int status, const std::string& body) {
    std::lock_guard lock(mutex_);
    everything_ = HttpResponse{status, body, std::nullopt, {}};
}

void HttpServer::staySilent() {
    std::lock_guard lock(mutex_);
    silent_ = true;
}

void HttpServer::answerFromTable() {
    std::lock_guard lock(mutex_);
    everything_.reset();
    silent_ = false;
}

std::vector<HttpRequest> HttpServer::requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

void HttpServer::clearRequests() {
    std::lock_guard lock(mutex_);
    requests_.clear();
}

void HttpServer::stop() {
    // exchange makes a second call, such as the destructor's after an explicit stop(), return at
    // once.
    if (stopping_.exchange(true)) {
        return;
    }
    // The acceptor is joined before the listener closes, so accept() never sees a closed socket;
    // its 50 ms poll bounds the wait.
    acceptor_.join();
    closesocket(static_cast<SOCKET>(listener_));
    std::list<std::unique_ptr<Connection>> open;
    {
        std::lock_guard lock(mutex_);
        // Shutting down each open socket ends blocked recv calls in the handlers; silent and slow
        // handlers also check stopping_.
        for (auto& connection : connections_) {
            if (connection->socket != INVALID_SOCKET) {
                shutdown(connection->socket, SD_BOTH);
            }
        }
        // The list is moved out and joined outside the lock, because each handler takes mutex_ to
        // close its socket and would deadlock otherwise.
        open.swap(connections_);
    }
    for (auto& connection : open) {
        connection->thread.join();
    }
}

void HttpServer::acceptLoop() {
    const auto listener = static_cast<SOCKET>(listener_);
    while (!stopping_) {
        // A short wait, so that stop() is noticed without closing the socket under accept().
        fd_set ready;
        FD_ZERO(&ready);
        FD_SET(listener, &ready);
        timeval wait{0, 50 * 1000};
        if (select(0, &ready, nullptr, nullptr, &wait) != 1) {
            continue;
        }
        const SOCKET client = accept(listener, nullptr, nullptr);
        if (client == INVALID_SOCKET) {
            continue;
        }
        // The lock is held while the thread starts; the reference to started stays valid because
        // the unique_ptr in the list keeps it in place until joinFinished() or stop() joins the
        // thread.
        std::lock_guard lock(mutex_);
        // Finished connections are reaped here, so the list grows only with connections still
        // open.
        joinFinished();
        auto connection = std::make_unique<Connection>();
        connection->socket = client;
        Connection& started = *connection;
        connections_.push_back(std::move(connection));
        started.thread = std::thread([this, &started] {
            handle(started);
            started.finished = true;
        });
    }
}

// Called with mutex_ held; it joins only threads that have set finished.
void HttpServer::joinFinished() {
    for (auto it = connections_.begin(); it != connections_.end();) {
        if ((*it)->finished) {
            (*it)->thread.join();
            it = connections_.erase(it);
        } else {
            ++it;
        }
    }
}

void HttpServer::handle(Connection& connection) {
    const SOCKET socket = connection.socket;
    const DWORD timeoutMs = 10000;
    // The 10-second timeout stops a client that never completes its head from holding this thread
    // forever.
    setsockopt(socket, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&timeoutMs), sizeof timeoutMs);

    std::string received;
    char buffer[4096];
    // Reads until the blank line or 64 KiB; a request body is never read. Without a complete head,
    // nothing is recorded and the socket closes with no reply.
    while (received.find("\r\n\r\n") == std::string::npos && received.size() < 64 * 1024) {
        const int count = recv(socket, buffer, sizeof buffer, 0);
        if (count <= 0) {
            break;
        }
        received.append(buffer, static_cast<std::size_t>(count));
    }
    const auto headEnd = received.find("\r\n\r\n");
    if (headEnd != std::string::npos) {
        const HttpRequest request = parseRequest(received.substr(0, headEnd));
        {
            std::lock_guard lock(mutex_);
            requests_.push_back(request);
        }
        if (isSilent()) {
            // Holds the connection open without a word until the server stops.
            while (!stopping_ && isSilent()) {
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
            std::lock_guard lock(mutex_);
            closesocket(socket);
            connection.socket = INVALID_SOCKET;
            return;
        }
        const HttpResponse response = respond(request);
        // 1xx, 204 and 304 replies carry neither Content-Length nor body.
        const bool bodiless = response.status < 200 || response.status == 204 || response.status == 304;
        std::string reply = "HTTP/1.1 " + std::to_string(response.status) + " " + reasonPhrase(response.status) +
                            "\r\nContent-Type: application/octet-stream\r\nConnection: close\r\n";
        if (!response.location.empty()) {
            reply += "Location: " + response.location + "\r\n";
        }
        if (!bodiless) {
            reply += "Content-Length: " + std::to_string(response.body.size()) + "\r\n";
        }
        reply += "\r\n";
        std::string body;
        // HEAD gets the Content-Length of the full body but no body bytes.
        if (!bodiless && request.method != "HEAD") {
            body = response.body.substr(0, response.bytesSent.value_or(response.body.size()));
        }
        bool sent = true;
        if (response.chunkBytes == 0) {
            sent = sendAll(socket, reply + body);
        } else {
            sent = sendAll(socket, reply);
            // A 10-byte body with chunkBytes 4 goes out as 4, 4 and 2 bytes, each after a pause of
            // pauseMs; stop() ends the loop early.
            for (std::size_t at = 0; sent && at < body.size() && !stopping_; at += response.chunkBytes) {
                std::this_thread::sleep_for(std::chrono::milliseconds(response.pauseMs));
                sent = sendAll(socket, body.substr(at, response.chunkBytes));
            }
        }
        if (sent) {
            // Wait for the client to close first, so that no unread byte turns the close into a reset.
            shutdown(socket, SD_SEND);
            // Drains until the client closes, an error occurs, or the 10-second timeout passes.
            while (recv(socket, buffer, sizeof buffer, 0) > 0) {
            }
        }
    }
    std::lock_guard lock(mutex_);
    closesocket(socket);
    connection.socket = INVALID_SOCKET;
}

bool HttpServer::isSilent() const {
    std::lock_guard lock(mutex_);
    return silent_;
}

// Precedence is the everything_ override, then 501 for methods other than GET and HEAD, then the
// exact path, and otherwise 404. A copy is returned, so the lock is not needed while sending.
HttpResponse HttpServer::respond(const HttpRequest& request) {
    std::lock_guard lock(mutex_);
    if (everything_) {
        return *everything_;
    }
    if (request.method != "GET" && request.method != "HEAD") {
        return {501, "Not Implemented", std::nullopt, {}};
    }
    const auto found = table_.find(request.path);
    if (found == table_.end()) {
        return {404, "<html><body>Not Found</body></html>", std::nullopt, {}};
    }
    return found->second;
}

}  // namespace testsupport
