#include "host/http_server.h"

#include "host/request_checks.h"

#include <httplib.h>

#include <condition_variable>
#include <future>
#include <mutex>
#include <thread>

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
  httplib::Server server;
  int port = -1;
  std::thread serving;

  Impl(App& a, Router r) : app(a), router(std::move(r)) {}

  // Gate first, before any body byte is read, then the route's body limit.
  void handle(const httplib::Request& in, httplib::Response& res, const httplib::ContentReader* reader) {
    Request req = toRequest(in);
    const Route& route = router.match(req.path);
    if (route.gated) {
      if (auto refusal = sessionRefusal(app, req)) {
        sendReply(*refusal, res);
        if (reader) res.set_header("Connection", "close");
        return;
      }
    }
    if (reader) {
      const size_t limit = route.bodyLimit;
      bool complete = (*reader)([&](const char* data, size_t len) {
        const size_t room = limit + 1 - req.body.size();
        req.body.append(data, std::min(len, room));
        return req.body.size() <= limit;
      });
      if (req.body.size() > limit) {
        req.body.resize(limit);
        req.bodyTruncated = true;
      } else if (!complete) {
        req.bodyTruncated = true;  // the body broke off or timed out
      }
      // What was left unread cannot be skipped safely on this connection.
      if (req.bodyTruncated) res.set_header("Connection", "close");
    }
    sendReply(route.handler(app, req), res);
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
  s.set_tcp_nodelay(true);  // small answers must not wait for the peer's delayed acknowledgement
  // Bodies go through the content readers below, each capped by its route.
  s.set_payload_max_length(256 * 1024);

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

std::string HttpServer::listenLoopback() {
  impl_->port = impl_->server.bind_to_any_port("127.0.0.1");
  if (impl_->port <= 0) return "impossible d’ouvrir 127.0.0.1";
  return {};
}

std::string HttpServer::address() const { return "127.0.0.1:" + std::to_string(impl_->port); }

void HttpServer::serveInBackground() {
  impl_->serving = std::thread([this] { impl_->server.listen_after_bind(); });
}

void HttpServer::shutdown(std::chrono::milliseconds grace) {
  // The stop runs on its own thread so that the wait can be abandoned.
  auto finished = std::make_shared<std::promise<void>>();
  auto stopped = finished->get_future();
  std::thread([this, finished] {
    impl_->server.stop();
    if (impl_->serving.joinable()) impl_->serving.join();
    finished->set_value();
  }).detach();
  stopped.wait_for(grace);
}

}  // namespace talverine
