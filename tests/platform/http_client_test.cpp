/*
 * Tests the HTTP client against real servers on the loopback address: a plain one shared by a
 * suite, and TLS ones that two tests set up themselves. A request moves on only when something
 * drives its client, be it Poll, a frame hook, a wait for background work or Drain, and the tests
 * go through each of these. A table of cases covers how a single request can end; the other tests
 * deal with cancelling, awaited work, a missing libcurl, certificates and encrypted redirects.
 */
#include "platform/http_client.h"

#include "integration/test_http_server.h"
#include "platform/background_work.h"
#include "platform/curl_library.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <netinet/in.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

namespace morvale::platform {
namespace {

constexpr std::size_t kMiB = std::size_t{1} << 20;

// A real HTTP server on 127.0.0.1 with one route per behaviour the client must handle.
class LocalServer {
  public:
    LocalServer() {
        _http.server.Get("/ok", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("hello", "text/plain");
        });
        _http.server.Get("/count", [this](const httplib::Request&, httplib::Response& res) {
            ++hits;
            res.set_content("counted", "text/plain");
        });
        // Gives any status on demand. A 204 carries no body over HTTP, so the text set here does
        // not reach the client in that case.
        _http.server.Get(R"(/status/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
            res.status = std::stoi(req.matches[1]);
            res.set_content("status " + std::string(req.matches[1]), "text/plain");
        });
        _http.server.Get(R"(/sized/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(std::string(std::stoul(req.matches[1]), 'x'), "text/plain");
        });
        // No Content-Length: the client only learns the size while the body arrives.
        _http.server.Get(R"(/chunked/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
            std::size_t total = std::stoul(req.matches[1]);
            res.set_chunked_content_provider(
                "text/plain", [total](std::size_t offset, httplib::DataSink& sink) {
                    if (offset >= total) {
                        sink.done();
                        return true;
                    }
                    // Pieces of at most 64 KiB: a total of 1048577 goes out as sixteen full pieces
                    // and one of a single byte. A failed write, as when the client has hung up,
                    // returns false and ends the sending.
                    std::string chunk(std::min<std::size_t>(64 * 1024, total - offset), 'y');
                    return sink.write(chunk.data(), chunk.size());
                });
        });
        _http.server.Get("/slow", [](const httplib::Request&, httplib::Response& res) {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            res.set_content("late", "text/plain");
        });
        _http.server.Get("/hang", [this](const httplib::Request&, httplib::Response& res) {
            // Keeps the handler waiting until the server is told to stop, so during the tests a
            // request here gets no answer and ends only by a timeout or by being cancelled.
            std::unique_lock lock(_http.mutex());
            _http.WaitForStop(lock);
            res.set_content("too late", "text/plain");
        });
        _http.server.Get("/redirect-ok",
                         [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/ok"); });
        _http.server.Get("/redirect-file", [](const httplib::Request&, httplib::Response& res) {
            res.set_redirect("file:///etc/hostname");
        });
        // /hops/N redirects N times before it answers.
        _http.server.Get(R"(/hops/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
            int left = std::stoi(req.matches[1]);
            if (left == 0) {
                res.set_content("arrived", "text/plain");
            } else {
                res.set_redirect("/hops/" + std::to_string(left - 1));
            }
        });
        // All routes go in before Start, and the port is read after it.
        _http.Start();
        port = _http.port;
    }

    int port = 0;
    // Atomic because the server raises it on its own thread while the test reads it. It is not set
    // back between tests, so a test compares it with the value it read beforehand.
    std::atomic<int> hits = 0;

  private:
    // Last: it stops the server thread, whose routes use the members above, before they go.
    testing_support::TestHttpServer _http;
};

// Polls the way the game does, once per "frame", with a wall-clock limit so that a broken
// client fails the test instead of hanging it.
bool PollUntil(const std::function<bool()>& done, const std::function<void()>& poll) {
    // Ten seconds is more than the longest timeout of 5 given to requests polled here, so a
    // request that times out ends by itself and shows its error before this limit is reached.
    auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
        if (std::chrono::steady_clock::now() > limit) {
            return false;
        }
        poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// The server starts once per suite instead of once per test. HttpGetCases inherits these
// functions, so googletest runs them for that suite as well, with a server of its own in the same
// pointer.
class HttpClientTest : public testing::Test {
  protected:
    static void SetUpTestSuite() { server = std::make_unique<LocalServer>(); }
    static void TearDownTestSuite() { server.reset(); }

    static std::string At(const std::string& path) {
        return "http://127.0.0.1:" + std::to_string(server->port) + path;
    }

    bool Finish(HttpClient& client, const std::shared_ptr<const HttpRequest>& request) {
        return PollUntil([&] { return request->isDone(); }, [&] { client.Poll(); });
    }

    static std::unique_ptr<LocalServer> server;
};

std::unique_ptr<LocalServer> HttpClientTest::server;

// One row of the table behind HttpGetCases. The ports are known only after the rows have been
// built, so the url holds placeholders that Resolve fills in.
struct GetCase {
    const char* name;
    std::string url;  // "{server}", "{closed}": a listening and a closed address; "{file}": a file
    double timeoutSeconds;
    std::size_t maxBytes;
    HttpError error;
    // 0 when no answer came; a redirect that is not followed leaves its own 302.
    int32_t status;
    std::string text;  // checked when not empty
    // Checked in each case, also when text is empty: 0 for a body over the cap means that no part
    // of it is handed out.
    std::size_t size;
    bool refusedAtOnce = false;  // failed inside Get, before curl saw the address
};

// googletest finds this by its name and argument type, and prints the name of a failing case
// rather than its raw bytes.
void PrintTo(const GetCase& c, std::ostream* os) {
    *os << c.name;
}

class HttpGetCases : public HttpClientTest, public testing::WithParamInterface<GetCase> {
  protected:
    static std::string Resolve(std::string url) {
        auto replace = [&url](const std::string& token, const std::string& with) {
            if (auto at = url.find(token); at != std::string::npos) {
                url.replace(at, token.size(), with);
            }
        };
        replace("{server}", "127.0.0.1:" + std::to_string(server->port));
        replace("{closed}", "127.0.0.1:" + std::to_string(testing_support::ClosedLoopbackPort()));
        replace("{file}", MORVALE_SOURCE_DIR "/README.md");  // a file that exists
        return url;
    }
};

TEST_P(HttpGetCases, EndsAsExpected) {
    const GetCase& c = GetParam();
    HttpClient client(false);
    auto request =
        client.Get(Resolve(c.url), c.timeoutSeconds, {.awaited = false, .maxResponseBytes = c.maxBytes});
    // Looked at before any Poll: these requests have to be over when Get returns, and must not
    // count as pending.
    if (c.refusedAtOnce) {
        EXPECT_TRUE(request->isDone());
        EXPECT_EQ(client.Pending(), 0);
    }
    ASSERT_TRUE(Finish(client, request));

    EXPECT_EQ(request->error(), c.error) << request->errorMessage();
    EXPECT_EQ(request->succeeded(), c.error == HttpError::None);
    EXPECT_EQ(request->statusCode(), c.status);
    EXPECT_EQ(request->text().size(), c.size);
    if (!c.text.empty()) {
        EXPECT_EQ(request->text(), c.text);
    }
    EXPECT_EQ(request->errorMessage().empty(), c.error == HttpError::None);
    EXPECT_EQ(client.Pending(), 0);
}

// Limits are tested from both sides. /hops/3 redirects three times, by way of 2 and 1 to 0, and
// still arrives, while /hops/4 needs a fourth redirect and stops at a 302. A body of exactly
// maxBytes passes and one byte more fails, both with a known length and in chunks. The scheme is
// compared without regard to case but as a whole, so HTTP is accepted and httpx is not. Bad
// statuses still hand over their body.
INSTANTIATE_TEST_SUITE_P(
    Http, HttpGetCases,
    testing::Values(
        GetCase{"GoodAnswer", "http://{server}/ok", 5, kMiB, HttpError::None, 200, "hello", 5},
        GetCase{"UpperCaseScheme", "HTTP://{server}/ok", 5, kMiB, HttpError::None, 200, "hello", 5},
        GetCase{"RedirectWithinHttp", "http://{server}/redirect-ok", 5, kMiB, HttpError::None, 200, "hello",
                5},
        GetCase{"AsManyRedirectsAsAllowed", "http://{server}/hops/3", 5, kMiB, HttpError::None, 200,
                "arrived", 7},
        GetCase{"OneRedirectTooMany", "http://{server}/hops/4", 5, kMiB, HttpError::Failed, 302, "", 0},
        GetCase{"EmptyNoContent", "http://{server}/status/204", 5, kMiB, HttpError::None, 204, "", 0},
        GetCase{"ServerError", "http://{server}/status/500", 5, kMiB, HttpError::BadStatus, 500, "status 500",
                10},
        GetCase{"NotFound", "http://{server}/status/404", 5, kMiB, HttpError::BadStatus, 404, "status 404",
                10},
        GetCase{"RefusedConnection", "http://{closed}/ok", 5, kMiB, HttpError::ConnectFailed, 0, "", 0},
        GetCase{"NeverAnswers", "http://{server}/hang", 0.3, kMiB, HttpError::TimedOut, 0, "", 0},
        GetCase{"ExactlyAtTheCap", "http://{server}/sized/1048576", 5, kMiB, HttpError::None, 200, "", kMiB},
        GetCase{"OverTheCap", "http://{server}/sized/1048577", 5, kMiB, HttpError::TooLarge, 200, "", 0},
        GetCase{"ChunkedAtTheCap", "http://{server}/chunked/1048576", 5, kMiB, HttpError::None, 200, "",
                kMiB},
        GetCase{"ChunkedOverTheCap", "http://{server}/chunked/1048577", 5, kMiB, HttpError::TooLarge, 200, "",
                0},
        GetCase{"SmallerCap", "http://{server}/ok", 5, 4, HttpError::TooLarge, 200, "", 0},
        GetCase{"RedirectToFile", "http://{server}/redirect-file", 5, kMiB, HttpError::UnsupportedScheme, 302,
                "", 0},
        GetCase{"FileScheme", "file://{file}", 5, kMiB, HttpError::UnsupportedScheme, 0, "", 0, true},
        GetCase{"FtpScheme", "ftp://{server}/ok", 5, kMiB, HttpError::UnsupportedScheme, 0, "", 0, true},
        GetCase{"NoScheme", "{server}/ok", 5, kMiB, HttpError::UnsupportedScheme, 0, "", 0, true},
        GetCase{"SchemeLookalike", "httpx://{server}/ok", 5, kMiB, HttpError::UnsupportedScheme, 0, "", 0,
                true}),
    [](const testing::TestParamInfo<GetCase>& info) { return std::string(info.param.name); });

TEST_F(HttpClientTest, FireAndForgetFinishesThroughTheFrameHookAlone) {
    // A client destroyed earlier must have taken its hook with it.
    { HttpClient gone; }

    // Made without the false argument, so it hooks itself into the frames; nothing here calls
    // Poll.
    HttpClient client;
    int before = server->hits;
    auto watched = client.Get(At("/count"), 5);
    client.Get(At("/count"), 5);  // nobody keeps this one
    EXPECT_EQ(BackgroundWork::Pending(), 0);

    // The second request has no handle to ask, so the wait goes by the client's count. The client
    // itself keeps that request going until it ends.
    ASSERT_TRUE(PollUntil([&] { return client.Pending() == 0; }, [] { FrameHooks::RunAll(); }));
    EXPECT_TRUE(watched->succeeded());
    EXPECT_EQ(watched->text(), "counted");
    EXPECT_EQ(server->hits - before, 2);
}

TEST_F(HttpClientTest, AwaitedRequestHoldsBackgroundWorkUntilItEnds) {
    HttpClient client(false);
    auto request = client.Get(At("/slow"), 5, {.awaited = true});
    // An awaited request counts as background work from Get until it ends, whether it succeeds or
    // not.
    EXPECT_EQ(BackgroundWork::Pending(), 1);
    ASSERT_TRUE(Finish(client, request));
    EXPECT_TRUE(request->succeeded());
    EXPECT_EQ(BackgroundWork::Pending(), 0);

    // Refused inside Get, so its hold on background work must already be gone when Get returns.
    auto refused = client.Get("ftp://127.0.0.1/", 5, {.awaited = true});
    EXPECT_TRUE(refused->isDone());
    EXPECT_EQ(BackgroundWork::Pending(), 0);
}

TEST_F(HttpClientTest, WaitingForAwaitedWorkMovesTheRequestOnAndEndsWithIt) {
    HttpClient client;
    auto request = client.Get(At("/slow"), 5, {.awaited = true});
    // No frame runs: the wait alone takes the request to its end, and returns then.
    BackgroundWork::WaitUntil(BackgroundWork::Clock::now() + std::chrono::seconds(10));
    EXPECT_TRUE(request->succeeded());
    EXPECT_EQ(request->text(), "late");
    EXPECT_EQ(BackgroundWork::Pending(), 0);
}

TEST_F(HttpClientTest, WithoutLibcurlEveryRequestFailsAtOnceLikeANetworkThatIsDown) {
    // The second argument supplies the library, and null stands for a machine without libcurl. The
    // cast gives the lambda a pointer return type, where a bare nullptr would give std::nullptr_t.
    HttpClient client(false, [] { return static_cast<const CurlLibrary*>(nullptr); });
    const int before = server->hits;
    auto request = client.Get(At("/count"), 5, {.awaited = true});
    EXPECT_TRUE(request->isDone());
    EXPECT_FALSE(request->succeeded());
    EXPECT_EQ(request->error(), HttpError::ConnectFailed);
    EXPECT_EQ(BackgroundWork::Pending(), 0);
    EXPECT_EQ(client.Pending(), 0);
    client.Poll();
    client.Drain(5);
    EXPECT_EQ(server->hits, before);
}

TEST(CurlLibrary, OpensTheFirstOfItsNamesThatIsThere) {
    // Null when none of the names can be loaded; below, the missing first name is passed over and
    // the second is used.
    EXPECT_EQ(CurlLibrary::Open({"libmorvale-no-such-curl.so.4"}), nullptr);
    std::unique_ptr<CurlLibrary> found = CurlLibrary::Open({"libmorvale-no-such-curl.so.4", "libcurl.so.4"});
    ASSERT_NE(found, nullptr);
    EXPECT_STREQ(found->easyStrerror(CURLE_OK), "No error");
    EXPECT_NE(CurlLibrary::System(), nullptr);
}

TEST_F(HttpClientTest, DrainLetsPendingRequestsFinish) {
    HttpClient client(false);
    auto slow = client.Get(At("/slow"), 5);
    auto quick = client.Get(At("/ok"), 5);
    // Drives the client by itself, with no Poll from the test, until nothing is pending. /slow
    // needs 200 ms of the 5 seconds.
    client.Drain(5);
    EXPECT_TRUE(slow->succeeded());
    EXPECT_EQ(slow->text(), "late");
    EXPECT_TRUE(quick->succeeded());
    EXPECT_EQ(client.Pending(), 0);
}

TEST_F(HttpClientTest, DrainStopsWhenItsTimeIsUpAndDestructionCancels) {
    std::shared_ptr<const HttpRequest> request;
    {
        HttpClient client(false);
        // The timeout of 60 seconds is far beyond the drain's 0.2, so the request does not end by
        // itself while the client lives.
        request = client.Get(At("/hang"), 60, {.awaited = true});
        client.Drain(0.2);
        EXPECT_FALSE(request->isDone());
        EXPECT_EQ(client.Pending(), 1);
    }
    // The client is gone but the shared pointer keeps the request readable. Destroying the client
    // marked it cancelled and released its hold on background work.
    EXPECT_TRUE(request->isDone());
    EXPECT_FALSE(request->succeeded());
    EXPECT_EQ(request->error(), HttpError::Cancelled);
    EXPECT_EQ(BackgroundWork::Pending(), 0);
}

// A certificate for 127.0.0.1 signed by its own key, and the PEM file that trusts it.
struct LoopbackCertificate {
    LoopbackCertificate() {
        key = EVP_EC_gen("P-256");
        certificate = X509_new();
        // X.509 versions count from zero, so 2 means version 3, the one that may carry extensions.
        X509_set_version(certificate, 2);
        ASN1_INTEGER_set(X509_get_serialNumber(certificate), 2);
        X509_gmtime_adj(X509_getm_notBefore(certificate), 0);
        X509_gmtime_adj(X509_getm_notAfter(certificate), 3600);
        X509_set_pubkey(certificate, key);
        X509_NAME* name = X509_get_subject_name(certificate);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                                   reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
        X509_set_issuer_name(certificate, name);
        X509V3_CTX context;
        // No configuration database is needed for the two values below. The certificate is passed
        // as both issuer and subject because it signs itself.
        X509V3_set_ctx_nodb(&context);
        X509V3_set_ctx(&context, certificate, certificate, nullptr, nullptr, 0);
        // With an alternative name present, the address is checked against its IP entry and not
        // against the CN above. CA:TRUE lets the certificate stand as the authority that signed
        // it.
        for (auto [id, value] : {std::pair{NID_subject_alt_name, "IP:127.0.0.1"},
                                 std::pair{NID_basic_constraints, "critical,CA:TRUE"}}) {
            X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, id, value);
            // Adds a copy, -1 meaning at the end, so the original is freed here.
            X509_add_ext(certificate, extension, -1);
            X509_EXTENSION_free(extension);
        }
        // Signed last, as the signature covers everything set above.
        X509_sign(certificate, key, EVP_sha256());
        // The process id keeps test runs going on at the same time from sharing a file.
        path = std::filesystem::path(::testing::TempDir()) /
               ("morvale-trusted-" + std::to_string(::getpid()) + ".pem");
        FILE* file = std::fopen(path.c_str(), "w");
        PEM_write_X509(file, certificate);
        std::fclose(file);
    }
    ~LoopbackCertificate() {
        X509_free(certificate);
        EVP_PKEY_free(key);
        std::filesystem::remove(path);
    }
    EVP_PKEY* key = nullptr;
    X509* certificate = nullptr;
    std::filesystem::path path;
};

// What was asked for encrypted is never fetched in the clear: a redirect from https to http is
// refused, one to another https address is followed.
TEST_F(HttpClientTest, AnEncryptedRequestIsNeverRedirectedToPlainHttp) {
    LoopbackCertificate trusted;
    httplib::SSLServer tls(trusted.certificate, trusted.key);
    ASSERT_TRUE(tls.is_valid());
    // Bound before the thread starts, because the addresses and the redirect route below need the
    // port.
    int port = tls.bind_to_any_port("127.0.0.1");
    std::string secure = "https://127.0.0.1:" + std::to_string(port);
    tls.Get("/ok",
            [](const httplib::Request&, httplib::Response& res) { res.set_content("secret", "text/plain"); });
    tls.Get("/to-https",
            [secure](const httplib::Request&, httplib::Response& res) { res.set_redirect(secure + "/ok"); });
    // Leads to the shared plain server, whose counter shows whether the client went there.
    tls.Get("/to-http",
            [](const httplib::Request&, httplib::Response& res) { res.set_redirect(At("/count")); });
    std::thread thread([&tls] { tls.listen_after_bind(); });
    while (!tls.is_running()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    struct Case {
        const char* path;
        HttpError error;
        std::string text;
    };
    // /ok shows that the certificate is accepted at all, without which the refusal in the last row
    // would prove little.
    const Case cases[] = {
        {"/ok", HttpError::None, "secret"},
        {"/to-https", HttpError::None, "secret"},
        {"/to-http", HttpError::UnsupportedScheme, ""},
    };
    int before = server->hits;
    {
        // Gone before the server stops, so that no kept-alive connection holds it up.
        HttpClient client(false);
        client.SetTrustedCertificates(trusted.path.string());
        for (const Case& c : cases) {
            auto request = client.Get(secure + c.path, 5);
            ASSERT_TRUE(Finish(client, request));
            EXPECT_EQ(request->error(), c.error) << c.path << ": " << request->errorMessage();
            EXPECT_EQ(request->text(), c.text) << c.path;
        }
    }
    // Unchanged means that the plain address was not even asked, as opposed to asked and its
    // answer thrown away.
    EXPECT_EQ(server->hits, before);

    tls.stop();
    thread.join();
}

TEST_F(HttpClientTest, RefusesAServerWhoseCertificateNobodyVouchesFor) {
    // A self-signed certificate for 127.0.0.1: fine for encryption, but no trusted
    // authority signed it.
    EVP_PKEY* key = EVP_EC_gen("P-256");
    // Unlike LoopbackCertificate, this one is not given to the client to trust.
    X509* certificate = X509_new();
    ASN1_INTEGER_set(X509_get_serialNumber(certificate), 1);
    X509_gmtime_adj(X509_getm_notBefore(certificate), 0);
    X509_gmtime_adj(X509_getm_notAfter(certificate), 3600);
    X509_set_pubkey(certificate, key);
    X509_NAME* name = X509_get_subject_name(certificate);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"),
                               -1, -1, 0);
    X509_set_issuer_name(certificate, name);
    X509_sign(certificate, key, EVP_sha256());

    httplib::SSLServer tls(certificate, key);
    // The server's TLS context holds its own references, so these can be released here.
    X509_free(certificate);
    EVP_PKEY_free(key);
    ASSERT_TRUE(tls.is_valid());
    tls.Get("/ok",
            [](const httplib::Request&, httplib::Response& res) { res.set_content("hello", "text/plain"); });
    int port = tls.bind_to_any_port("127.0.0.1");
    std::thread thread([&tls] { tls.listen_after_bind(); });
    while (!tls.is_running()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    // The server itself answers a client that does not check.
    httplib::SSLClient careless("127.0.0.1", port);
    careless.enable_server_certificate_verification(false);
    // Shows the server up and answering, so that the failure below comes from the client's check
    // of the certificate.
    auto answer = careless.Get("/ok");
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->body, "hello");

    HttpClient client(false);
    auto request = client.Get("https://127.0.0.1:" + std::to_string(port) + "/ok", 5);
    ASSERT_TRUE(Finish(client, request));
    EXPECT_FALSE(request->succeeded());
    // The server was reached, so this is Failed and not ConnectFailed, and no body gets to the
    // caller.
    EXPECT_EQ(request->error(), HttpError::Failed);
    EXPECT_TRUE(request->text().empty());

    tls.stop();
    thread.join();
}

}  // namespace
}  // namespace morvale::platform
