#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <future>

#include "QuillonFileSystem/UrlPath.h"
#include "QuillonHttp.h"
#include "QuillonSockets/Sockets.h"

namespace {

using testing::HasSubstr;
using namespace std::chrono_literals;

/// A server that takes connections and never answers.
class TSilentServer {
 public:
  TSilentServer() {
    FSocket.FLocalHost = "127.0.0.1";
    FSocket.CreateSocket();
    FSocket.Bind();
    FSocket.Listen();
    Port = std::to_string(FSocket.FLocalPort);
  }

  std::string Port;

 private:
  TQuillonTCPSocket FSocket;
};

std::string ErrorOf(const TQuillonHttpRequest& ARequest) {
  try {
    QuillonHttp::CreateClient()->Post(ARequest);
    return "no error";
  } catch (const EQuillonHttpError& Error) {
    return Error.what();
  }
}

TEST(Http, ServersThatDoNotAnswerAreGivenUp) {
  const TSilentServer Server;
  const std::string Large(std::size_t{64} << 20, 'x');
  // Each takes some seconds, as the speed is a mean over some: all at once.
  std::vector<std::pair<std::future<std::string>, const char*>> Errors;
  const auto Post = [&](const char* AScheme, std::string_view AContent, const char* AnError,
                        TQuillonHttpTimeOuts ATimeOuts = {.Connect = 500ms, .Stall = 1s}) {
    TQuillonHttpRequest Request;
    Request.Url = AScheme + Server.Port;
    Request.Form = {{.Name = "part", .Content = AContent, .FileName = {}}};
    Request.TimeOuts = ATimeOuts;
    Errors.emplace_back(std::async(std::launch::async, [Request] { return ErrorOf(Request); }), AnError);
  };
  const auto Begin = std::chrono::steady_clock::now();
  Post("http://127.0.0.1:", "small", "too slow");
  Post("http://127.0.0.1:", Large, "timed out", {.Whole = 500ms});
  Post("http://127.0.0.1:", Large, "too slow");
  Post("https://127.0.0.1:", "small", "timeout");
  for (auto& [Error, Expected] : Errors) {
    EXPECT_THAT(Error.get(), HasSubstr(Expected));
  }
  EXPECT_LT(std::chrono::steady_clock::now() - Begin, 60s);
}

TEST(Http, RequestsThatCannotBeSentAreRefused) {
  TQuillonHttpRequest Request;
  for (const char* Url : {"", "school.example", "file:///etc/passwd", "ftp://a", "http://", "http://a b/",
                          "https://u:p@", "http://a:99999"}) {
    Request.Url = Url;
    EXPECT_EQ(ErrorOf(Request), "An address of a service must have the form \"https://host/path\".") << Url;
  }
  Request.Url = "http://127.0.0.1:1";
  for (const char C : {'\n', '\r', '\0', '\x1b'}) {
    Request.Headers = {{"Authorization", std::string("Bearer a") + C + "X-Other: b"}};
    EXPECT_EQ(ErrorOf(Request), "A header of a request must not hold control characters.");
  }
}

TEST(Http, AddressesAndPathsHaveOneSlashBetween) {
  EXPECT_EQ(TQuillonUrlPath::Combine("https://a", "b/c"), "https://a/b/c");
  EXPECT_EQ(TQuillonUrlPath::Combine("https://a/d//", "/b/"), "https://a/d/b/");
  EXPECT_EQ(TQuillonUrlPath::Combine("", "/b") + TQuillonUrlPath::Combine("a/", ""), "/ba/");
  const auto Login = QuillonHttp::LoginIn("http://me%40:p%3A%20w@host/");
  EXPECT_EQ(Login->User + " " + Login->Password + " " + Login->EncodedPassword, "me@ p: w p%3A%20w");
  EXPECT_FALSE(QuillonHttp::LoginIn("http://me@host/"));
}

}  // namespace
