#pragma once
// The loopback HTTP server: the one file that knows the HTTP library.

#include <chrono>
#include <memory>
#include <string>

#include "host/app.h"
#include "host/router.h"
#include "platform/expected.h"

namespace talverine {

class HttpServer {
 public:
  HttpServer(App& app, Router router);
  ~HttpServer();

  /// Binds 127.0.0.1 on a port chosen by the system.
  Status listenLoopback();
  /// "127.0.0.1:<port>" once bound.
  std::string address() const;
  /// Serves the bound listener on a background thread.
  void serveInBackground();
  /// Stops accepting at once and gives requests in progress up to `grace`
  /// to finish; then returns whatever is still running. True when the server
  /// had stopped by then.
  bool shutdown(std::chrono::milliseconds grace);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace talverine
