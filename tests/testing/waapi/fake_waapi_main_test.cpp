// The fake server as a program: it prints its port and serves until its input closes.
#include <gtest/gtest.h>

#include <unistd.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>

#include "sdk/waapi/Client.h"

namespace {

using AK::WwiseAuthoringAPI::AkJson;

TEST(FakeWaapiProgram, PrintsItsPortServesAndEndsWhenInputCloses) {
  // Path of the built server program, under the build directory the test is compiled with.
  const std::string exe = std::string(FERN_TEST_BINARY_DIR) + "/testing/waapi/fake_waapi_server";
  int toChild[2], fromChild[2];
  ASSERT_EQ(pipe(toChild), 0);
  ASSERT_EQ(pipe(fromChild), 0);
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    // In the child, the pipes become standard input and output before the server program replaces
    // the process.
    dup2(toChild[0], 0);
    dup2(fromChild[1], 1);
    close(toChild[1]);
    close(fromChild[0]);
    execl(exe.c_str(), exe.c_str(), "--year", "2019", static_cast<char*>(nullptr));
    // Reached only if execl fails. _exit ends the child without running the parent's test cleanup.
    _exit(127);
  }
  close(toChild[0]);
  close(fromChild[1]);
  FILE* out = fdopen(fromChild[0], "r");
  int port = 0;
  // The server's first output is its port, as a decimal number.
  ASSERT_EQ(std::fscanf(out, "%d", &port), 1);
  ASSERT_GT(port, 0);
  {
    AK::WwiseAuthoringAPI::Client client;
    ASSERT_TRUE(client.Connect("127.0.0.1", port, nullptr, 2000));
    AkJson result;
    ASSERT_TRUE(client.Call("ak.wwise.core.getInfo", AkJson(), AkJson(), result));
    EXPECT_EQ(result["version"]["year"].GetVariant().GetInt32(), 2019);
  }
  // Closing the last write end gives the server end of input, which must make it exit with status
  // 0.
  close(toChild[1]);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  std::fclose(out);
}

}  // namespace
