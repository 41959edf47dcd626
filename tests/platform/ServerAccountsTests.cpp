/*
 * Drives sign-in, account linking, nicknames and session takeover through Client objects on one
 * in-memory service, judging the outcome mostly by reply status codes. The fixture's player()
 * signs up with the id as its own password, so customSignIn with that string twice returns to the
 * same account. Federated cases first run a local provider flow with the fixture's key and clock,
 * then hand the resulting identity token to a client. Blocking goes through the service's admin
 * calls, which need no player session.
 */
#include "platform/ServerFixture.h"

namespace platform_test {
namespace {

using nlohmann::json;
using signin::DeviceAccount;
using signin::LocalAppleSignIn;
using signin::LocalGoogleSignIn;

struct ServerAccountsTest : ServerFixture {
    // Runs the local Google flow for one subject and returns its token. The key is a parameter so
    // that a test can pass the fixture key, which the service was opened with, or a random one
    // that gives a signature the service must refuse.
    std::string googleToken(const std::string& subject, signin::IdentityKey signingKey) {
        auto settings = providerSettings();
        settings.key = signingKey;
        LocalGoogleSignIn google(settings);
        google.setDeviceAccount(DeviceAccount{subject, subject + "@mail.test", "P"});
        google.configure(true, true);
        google.activate();
        bool ok = false;
        // The result is read straight after the call, so the callback has to run before
        // authenticate returns.
        google.authenticate([&](bool s) { ok = s; });
        EXPECT_TRUE(ok);
        return google.idToken();
    }
};

TEST_F(ServerAccountsTest, GuestSignInFailsWithTheDocumentedStatuses) {
    // This client stays signed in throughout, so the block can also be tried on a session that was
    // opened before it.
    auto p = player("device-1");
    std::string account = p->userInDate();
    Client c(service);
    ASSERT_TRUE(c.initialize().success);
    EXPECT_EQ(c.customSignIn("device-1", "wrong").statusCode, "401");
    EXPECT_EQ(c.customSignIn("device-9", "device-9").statusCode, "401") << "unknown id, same answer";
    EXPECT_EQ(c.customSignUp("device-1", "x").statusCode, "409");
    EXPECT_EQ(c.customSignUp("has space", "x").statusCode, "400");

    ASSERT_TRUE(service->adminSetBlocked(account, true).success);
    EXPECT_EQ(c.customSignIn("device-1", "wrong").statusCode, "401") << "the block shows only to the right password";
    EXPECT_EQ(c.customSignIn("device-1", "device-1").statusCode, "403");
    EXPECT_EQ(p->getMyRows("AllData").statusCode, "403") << "a live session of a blocked account is refused";
    ASSERT_TRUE(service->adminSetBlocked(account, false).success);
    // Lifting the block brings back the same account under the same credentials.
    Reply ok = c.customSignIn("device-1", "device-1");
    ASSERT_TRUE(ok.success);
    EXPECT_EQ(c.userInDate(), account);
    EXPECT_FALSE(ok.json.contains("accessToken")) << "the token stays inside the client";
}

TEST_F(ServerAccountsTest, FederatedTokensAreVerified) {
    Client c(service);
    ASSERT_TRUE(c.initialize().success);
    std::string good = googleToken("g-1", key);
    Reply first = c.federatedSignIn(good, FederationKind::Google, "gpgs");
    ASSERT_TRUE(first.success) << first.message;
    std::string account = c.userInDate();
    // The same token used again finds the account made by the first call instead of creating
    // another.
    EXPECT_EQ(c.federatedSignIn(good, FederationKind::Google, "gpgs").json["inDate"], account);

    // The bad tokens each break one thing: the signing key, the audience, the lifetime or a single
    // character. The expired one was issued two hours before the clock and ran out one hour before
    // it.
    std::string forgedMac = googleToken("g-1", signin::IdentityKey::random());
    std::string wrongAudience = signin::signIdentityToken({signin::kGoogleIssuer, "other-app", "g-1", "", clock.now(), clock.now() + 60'000}, key);
    std::string expired = signin::signIdentityToken({signin::kGoogleIssuer, "castle-defence", "g-1", "", clock.now() - 7'200'000, clock.now() - 3'600'000}, key);
    std::string tampered = good;
    // The replacement depends on the current character, so the text is sure to change: 'x' becomes
    // 'y' and anything else becomes 'x'.
    tampered[3] = tampered[3] == 'x' ? 'y' : 'x';
    for (const auto& bad : {forgedMac, wrongAudience, expired, tampered, std::string("junk"), std::string()})
        EXPECT_EQ(c.federatedSignIn(bad, FederationKind::Google, "gpgs").statusCode, "401");
    EXPECT_EQ(c.federatedSignIn(good, FederationKind::Apple, "siwa").statusCode, "401") << "a Google token is no Apple token";
    // The provider kind is right here and only the last argument does not fit it, which is a bad
    // request and not a failed sign-in.
    EXPECT_EQ(c.federatedSignIn(good, FederationKind::Google, "siwa").statusCode, "400");

    LocalAppleSignIn apple(providerSettings());
    signin::AppleSignInResult none;
    // No device account has been set yet, so the flow must report an error through the callback.
    apple.signIn([&](const signin::AppleSignInResult& r) { none = r; });
    EXPECT_FALSE(none.error.empty());
    apple.setDeviceAccount(DeviceAccount{"a-1", "a@mail.test", "A"});
    signin::AppleSignInResult result;
    apple.signIn([&](const signin::AppleSignInResult& r) { result = r; });
    ASSERT_TRUE(result.error.empty());
    EXPECT_TRUE(c.federatedSignIn(result.identityToken, FederationKind::Apple, "siwa").success);

    ASSERT_TRUE(service->adminSetBlocked(account, true).success);
    // The blocked account is the Google one from the start of the test. The client has since
    // signed in through Apple, so the refusal follows the account in the token and not the
    // client's current session.
    EXPECT_EQ(c.federatedSignIn(good, FederationKind::Google, "gpgs").statusCode, "403");
}

TEST_F(ServerAccountsTest, GuestLinksToAFederatedSignInOnce) {
    auto guest = player("device-1");
    std::string token = googleToken("g-7", key);
    ASSERT_TRUE(guest->changeCustomToFederation(token, FederationKind::Google, "gpgs").success);
    // A second link is refused even with a valid token for an unused subject. The 409 below is the
    // other case, a token whose subject already belongs to another account.
    EXPECT_EQ(guest->changeCustomToFederation(googleToken("g-8", key), FederationKind::Google, "gpgs").statusCode, "400");
    auto other = player("device-2");
    EXPECT_EQ(other->changeCustomToFederation(token, FederationKind::Google, "gpgs").statusCode, "409");

    Client c(service);
    ASSERT_TRUE(c.initialize().success);
    ASSERT_TRUE(c.federatedSignIn(token, FederationKind::Google, "gpgs").success);
    // The federated sign-in must land on the guest's own account, which shows that linking kept
    // the account.
    EXPECT_EQ(c.userInDate(), guest->userInDate());
}

TEST_F(ServerAccountsTest, NicknamesAreUniqueAndChecked) {
    auto a = player("a");
    auto b = player("b");
    EXPECT_TRUE(a->userInfo().json["row"]["nickname"].is_null());
    ASSERT_TRUE(a->createNickname("Player1523").success);
    // Uniqueness ignores letter case, so this differs from the taken name only in spelling.
    EXPECT_EQ(b->createNickname("player1523").statusCode, "409");
    EXPECT_EQ(b->createNickname("").statusCode, "400");
    EXPECT_EQ(b->createNickname(" padded").statusCode, "400");
    EXPECT_EQ(b->createNickname("x").statusCode, "400");
    EXPECT_EQ(b->createNickname(std::string(13, 'x')).statusCode, "400");
    // The emoji is one character but two UTF-16 units, so the name counts 2 + 11 = 13, although it
    // has only 12 characters.
    EXPECT_EQ(b->createNickname("\xF0\x9F\x98\x80" + std::string(11, 'x')).statusCode, "400") << "13 text units";
    EXPECT_EQ(b->createNickname("bad\x01name").statusCode, "400");
    // Eight characters pass although they take 16 bytes in UTF-8 (4 × 3 + 4), so the limit is not
    // counted in bytes.
    EXPECT_TRUE(b->createNickname("플레이어1524").success);
    Reply info = a->userInfo();
    EXPECT_EQ(info.json["row"]["nickname"], "Player1523");
    EXPECT_EQ(info.json["row"]["inDate"], a->userInDate());
}

TEST_F(ServerAccountsTest, ASignInElsewhereRaisesTheNoticeOnce) {
    auto first = player("device-1");
    int notices = 0;
    first->setSignedInElsewhereHandler([&] { ++notices; });
    Client second(service);
    ASSERT_TRUE(second.initialize().success);
    ASSERT_TRUE(second.customSignIn("device-1", "device-1").success);

    Reply r = first->getMyRows("AllData");
    EXPECT_EQ(r.statusCode, "401");
    EXPECT_EQ(notices, 0) << "the notice waits for the error poll";
    // The refused call above leaves one notice waiting. The first poll delivers it and the second
    // must find nothing.
    first->pollErrorHandler();
    first->pollErrorHandler();
    EXPECT_EQ(notices, 1);
    EXPECT_TRUE(second.isAccessTokenAlive().success);

    ASSERT_TRUE(second.logout().success);
    EXPECT_EQ(second.getMyRows("AllData").statusCode, "401");
}

}  // namespace
}  // namespace platform_test
