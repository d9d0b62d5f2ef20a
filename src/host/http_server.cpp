#include "host/http_server.h"

#include <httplib.h>

#include <atomic>
#include <condition_variable>
#include <future>
#include <mutex>
#include <thread>

#include "host/request_checks.h"
#include "platform/network.h"

namespace talverine {
namespace {

// Read-header time-out of the server; the only time-out it sets.
constexpr time_t kReadHeaderTimeoutSeconds = 5;
// Connections served at once; more wait in the listener's backlog.
constexpr size_t kMaxConnections = 1024;

// One thread per connection, so that a dozen diagnoses of 30 seconds never
// hold up a short request, and slow clients only hold their own thread.
class ConnectionThreads : public httplib::TaskQueue {
 public:
  void enqueue(std::function<void()> fn) override {
    std::unique_lock lock(m_);
    cv_.wait(lock, [this] { return active_ < kMaxConnections; });
    ++active_;
    lock.unlock();
    std::thread([this, fn = std::move(fn)] {
      fn();
      std::lock_guard done(m_);
      --active_;
      cv_.notify_all();
    }).detach();
  }

  void shutdown() override {
    std::unique_lock lock(m_);
    cv_.wait(lock, [this] { return active_ == 0; });
  }

 private:
  std::mutex m_;
  std::condition_variable cv_;
  size_t active_ = 0;
};

// The library's own listener queues 5 pending connections; ours, made by the
// platform with the system's largest queue, is handed to it instead.
class LoopbackServer : public httplib::Server {
 public:
  void adopt(std::intptr_t listener) { svr_sock_ = static_cast<socket_t>(listener); }
};

Request toRequest(const httplib::Request& in) {
  Request out;
  out.method = in.method;
  out.path = in.path;
  const size_t q = in.target.find('?');
  if (q != std::string::npos) out.query = in.target.substr(q + 1);
  for (const auto& [k, v] : in.headers) out.headers.emplace_back(k, v);
  return out;
}

void sendReply(const Reply& reply, httplib::Response& res) {
  res.status = reply.status;
  for (const auto& [k, v] : reply.headers) res.set_header(k, v);
  if (!reply.contentType.empty()) res.set_content(reply.body, reply.contentType.c_str());
}

}  // namespace

struct HttpServer::Impl {
  App& app;
  Router router;
  LoopbackServer server;
  int port = -1;
  std::thread serving;
  std::atomic<bool> loopEnded = false;

  Impl(App& a, Router r) : app(a), router(std::move(r)) {}

  // Keeps at most `limit` + 1 bytes of the body and reads the rest to its end
  // without keeping it: the library keeps a connection open after any answer,
  // and would read what is left of the body as the next request. False when
  // the body broke off or timed out.
  static bool readBody(const httplib::ContentReader& reader, size_t limit, std::string& kept) {
    return reader([&](const char* data, size_t len) {
      if (kept.size() <= limit) kept.append(data, std::min(len, limit + 1 - kept.size()));
      return true;
    });
  }

  // Gate first, before any body byte is kept, then the route's body limit.
  void handle(const httplib::Request& in, httplib::Response& res, const httplib::ContentReader* reader) {
    Request req = toRequest(in);
    const Route& route = router.match(req.path);
    if (route.gated) {
      if (auto refusal = sessionRefusal(app, req)) {
        if (reader) readBody(*reader, 0, req.body);
        sendReply(*refusal, res);
        return;
      }
    }
    if (reader) {
      const size_t limit = route.bodyLimit;
      const bool complete = readBody(*reader, limit, req.body);
      if (req.body.size() > limit) {
        req.body.resize(limit);
        req.bodyTruncated = true;
      } else if (!complete) {
        req.bodyTruncated = true;  // the body broke off or timed out
        res.set_header("Connection", "close");
      }
    }
    Reply reply = route.handler(app, req);
    // A window left open stays usable for as long as the program runs: every
    // answer behind the gate gives the session a fresh hour.
    if (route.gated) reply.headers.emplace_back("Set-Cookie", sessionCookie(app));
    sendReply(reply, res);
  }
};

HttpServer::HttpServer(App& app, Router router) : impl_(std::make_unique<Impl>(app, std::move(router))) {
  auto& s = impl_->server;
  httplib::Headers defaults;
  for (const auto& [k, v] : securityHeaders()) defaults.emplace(k, v);
  s.set_default_headers(defaults);
  s.new_task_queue = [] { return new ConnectionThreads(); };
  s.set_read_timeout(kReadHeaderTimeoutSeconds, 0);
  s.set_keep_alive_timeout(kReadHeaderTimeoutSeconds);
  s.set_keep_alive_max_count(1000);
  s.set_write_timeout(60, 0);
  // Bodies go through the content readers below, each capped by its route.
  s.set_payload_max_length(256 * 1024);

  // The library answers requests it cannot read (a request line or header
  // beyond its limits, an unknown method) with an empty body: give them the
  // same plain text as every other refusal.
  s.set_error_handler(httplib::Server::HandlerWithResponse([](const httplib::Request&, httplib::Response& res) {
    if (!res.body.empty()) return httplib::Server::HandlerResponse::Unhandled;
    Reply refusal = invalidData();
    refusal.status = res.status;
    refusal.headers.emplace_back("Connection", "close");
    sendReply(refusal, res);
    return httplib::Server::HandlerResponse::Handled;
  }));

  Impl* impl = impl_.get();
  s.set_pre_routing_handler([impl](const httplib::Request& req, httplib::Response& res) {
    if (auto refusal = malformedRefusal(toRequest(req))) {
      sendReply(*refusal, res);
      return httplib::Server::HandlerResponse::Handled;
    }
    // Requests with a body wait for the content-reader handlers.
    const bool hasBody = req.has_header("Content-Length") ? req.get_header_value("Content-Length") != "0"
                                                          : req.has_header("Transfer-Encoding");
    const bool readerMethod =
        req.method == "POST" || req.method == "PUT" || req.method == "PATCH" || req.method == "DELETE";
    if (hasBody && readerMethod) return httplib::Server::HandlerResponse::Unhandled;
    impl->handle(req, res, nullptr);
    if (hasBody) res.set_header("Connection", "close");
    return httplib::Server::HandlerResponse::Handled;
  });
  auto withBody = [impl](const httplib::Request& req, httplib::Response& res, const httplib::ContentReader& reader) {
    impl->handle(req, res, &reader);
  };
  s.Post(".*", withBody);
  s.Put(".*", withBody);
  s.Patch(".*", withBody);
  s.Delete(".*", withBody);
}

HttpServer::~HttpServer() {
  if (impl_->serving.joinable()) impl_->serving.detach();
}

Status HttpServer::listenLoopback() {
  const Expected<platform::Listener> listener = platform::listenLoopback();
  if (!listener) return Error{"impossible d’ouvrir 127.0.0.1: " + listener.error()};
  impl_->server.adopt(listener->handle);
  impl_->port = listener->port;
  return {};
}

std::string HttpServer::address() const {
  return "127.0.0.1:" + std::to_string(impl_->port);
}

void HttpServer::serveInBackground() {
  impl_->serving = std::thread([this] {
    impl_->server.listen_after_bind();
    impl_->loopEnded = true;
  });
}

bool HttpServer::shutdown(std::chrono::milliseconds grace) {
  // The stop runs on its own thread so that the wait can be abandoned.
  auto finished = std::make_shared<std::promise<void>>();
  auto stopped = finished->get_future();
  std::thread([this, finished] {
    // The library drops a stop that comes before its loop has begun: wait
    // for the loop (or its end) first, so that a stop right after the start
    // takes effect at once.
    while (impl_->serving.joinable() && !impl_->server.is_running() && !impl_->loopEnded) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    impl_->server.stop();
    if (impl_->serving.joinable()) impl_->serving.join();
    finished->set_value();
  }).detach();
  return stopped.wait_for(grace) == std::future_status::ready;
}

}  // namespace talverine
