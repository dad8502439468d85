#pragma once
// A fake Wwise authoring application: a real WAMP v2 (JSON) / WebSocket server on 127.0.0.1
// at an ephemeral port, serving the WAAPI procedures the library calls against an in-memory
// project (fake_project.h). It logs every call it receives and can inject faults.
// Starting and stopping CivetWeb takes about two seconds, so a test binary uses one server
// (shared_fake_waapi()) and calls reset() before each test. Assumptions: ASSUMPTIONS.md.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "testing/waapi/default_project.h"
#include "testing/waapi/fake_project.h"

namespace fern_test {

// One CALL as it reached the server.
struct WaapiRequest {
  std::string uri;
  nlohmann::json args;     // the WAAPI arguments (WAMP keyword arguments), {} when none
  nlohmann::json options;  // the WAAPI options (WAMP Options dictionary)
};

// Thrown by a procedure to answer with a WAMP ERROR carrying this error URI.
struct WaapiFailure {
  std::string error;
  std::string message;
};

// What a procedure sees of the server while it runs (with the server locked).
struct WaapiContext {
  FakeProject& project;
  int version_year;
  const std::optional<nlohmann::json>& info_reply;
  const std::vector<std::string>& selection;
};

class FakeWaapiServer {
 public:
  // A procedure: arguments and options in, keyword arguments of the RESULT out (nullopt: a
  // RESULT without arguments). Throws WaapiFailure for an ERROR answer.
  using Procedure =
      std::function<std::optional<nlohmann::json>(WaapiContext&, const nlohmann::json& args, const nlohmann::json& options)>;

  FakeWaapiServer();
  ~FakeWaapiServer();
  FakeWaapiServer(const FakeWaapiServer&) = delete;
  FakeWaapiServer& operator=(const FakeWaapiServer&) = delete;

  // Listens on 127.0.0.1 at a free port; false when CivetWeb cannot start.
  bool start();
  void stop();
  int port() const { return port_; }

  // Back to the default project, Wwise 2023, realm "realm1", no faults, an empty log and an
  // empty selection. Open connections stay open.
  void reset();

  // ---- the project -------------------------------------------------------------------
  void load_project(const nlohmann::json& fixture);  // throws std::runtime_error
  static const nlohmann::json& default_project();
  // Runs f on the project with the server locked (for checks and set-ups).
  void with_project(const std::function<void(FakeProject&)>& f);
  // The value of a return accessor on an object, as the server would answer it.
  std::optional<nlohmann::json> read(const std::string& idOrPath, const std::string& accessor);
  void set_version_year(int year);
  int version_year() const;
  // Replaces the whole "ak.wwise.core.getInfo" answer (to leave out "version", say).
  void set_info_reply(nlohmann::json reply);
  void set_selection(std::vector<std::string> idsOrPaths);

  // ---- faults ------------------------------------------------------------------------
  void set_realm(std::string realm);                     // HELLO for another realm gets ABORT
  void set_no_welcome(bool on);                          // HELLO is never answered
  void fail_uri(const std::string& uri, std::string error = "ak.wwise.invalid_arguments");
  void drop_connection_on(const std::string& uri);       // the connection is cut on that call
  void never_answer(const std::string& uri);             // that call gets no answer at all
  void answer_with(const std::string& uri, std::optional<nlohmann::json> kwargs);  // canned RESULT
  // The same for the one "ak.wwise.core.object.get" query of exactly this WAQL text: an ERROR
  // (a query WAAPI refuses), or a canned RESULT (entries the fake's WAQL would not give, values
  // of a kind Wwise does not send). Other queries are served as usual.
  void fail_query(const std::string& waql, std::string error = "ak.wwise.invalid_query");
  void answer_query(const std::string& waql, nlohmann::json kwargs);
  // A canned RESULT whose keyword arguments are this JSON text, sent as it stands (for replies
  // no JSON library would build: nested thousands of levels deep, say).
  void answer_with_text(const std::string& uri, std::string kwargsText);
  // Sends one text message, as it stands, to every open connection (an answer nobody asked
  // for, say).
  void push_message(const std::string& text);
  void set_ping_before_reply(bool on);                   // a PING precedes every RESULT
  void set_fragment_size(size_t bytes);                  // RESULTs split into continuation frames (0: off)
  // Closes every open connection from the server side (a WebSocket close frame).
  void close_connections();

  // ---- what happened -----------------------------------------------------------------
  std::vector<WaapiRequest> requests() const;
  std::vector<WaapiRequest> requests_for(const std::string& uri) const;
  size_t request_count() const;
  void clear_log();
  int open_connections() const;
  int pongs_received() const;
  int hellos_received() const;
  int closes_received() const;  // WebSocket close frames from clients
  // The Sec-WebSocket-Protocol header of the last WebSocket upgrade request.
  std::string subprotocol_requested() const;

  // Adds or replaces a procedure (later features register theirs here).
  void add_procedure(const std::string& uri, Procedure procedure);

  struct State;  // internal, public for the CivetWeb callbacks

 private:
  std::unique_ptr<State> state_;
  int port_ = 0;
};

// The server of this test binary, started on first use. Call reset() in each test's set-up.
FakeWaapiServer& shared_fake_waapi();

}  // namespace fern_test
