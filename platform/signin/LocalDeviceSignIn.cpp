/*
 * Plays both providers on top of signIdentityToken, each with its own issuer. The Google side
 * keeps state: an account and activate() must come before authenticate(), whose outcome the
 * getters then consult. The Apple side does everything in one signIn call.
 */
#include "platform/signin/LocalDeviceSignIn.h"

namespace platform::signin {

namespace {
std::string issue(const LocalProviderSettings& s, const DeviceAccount& a, const char* issuer) {
    // Read once, so expiry minus issue time is exactly the configured lifetime.
    int64_t now = s.clockMs();
    return signIdentityToken({issuer, s.appId, a.subject, a.email, now, now + s.tokenLifetimeMs}, s.key);
}
}  // namespace

LocalGoogleSignIn::LocalGoogleSignIn(LocalProviderSettings settings) : settings_(std::move(settings)) {}

void LocalGoogleSignIn::configure(bool requestEmail, bool requestIdToken) {
    requestEmail_ = requestEmail;
    requestIdToken_ = requestIdToken;
}

void LocalGoogleSignIn::authenticate(const std::function<void(bool)>& done) {
    // Recomputed on each call, so a failed attempt also ends an earlier session.
    authenticated_ = active_ && account_.has_value() && !account_->subject.empty();
    if (done) done(authenticated_);
}

std::string LocalGoogleSignIn::idToken() const {
    // Each call signs a new token with the current time instead of returning a stored one.
    if (!authenticated_ || !requestIdToken_) return {};
    return issue(settings_, *account_, kGoogleIssuer);
}

std::string LocalGoogleSignIn::email() const { return authenticated_ && requestEmail_ ? account_->email : ""; }

std::string LocalGoogleSignIn::displayName() const { return authenticated_ ? account_->displayName : ""; }

LocalAppleSignIn::LocalAppleSignIn(LocalProviderSettings settings) : settings_(std::move(settings)) {}

void LocalAppleSignIn::signIn(const std::function<void(const AppleSignInResult&)>& done) {
    AppleSignInResult result;
    if (!account_ || account_->subject.empty())
        result.error = "no Apple account on this device";
    else {
        result.identityToken = issue(settings_, *account_, kAppleIssuer);
        result.email = account_->email;
    }
    if (done) done(result);
}

}  // namespace platform::signin
