// Passwords in a real gnome-keyring on a session bus of the test's own.
#include "platform/password_keyring.h"

#include <gtest/gtest.h>

#include "support/secret_service.h"

namespace {

using platform::PasswordPlace;

TEST(PasswordKeyring, KeepsOnePasswordPerPlaceUntilItIsForgotten) {
  // Being static, the service lives until the program ends rather than only for this test.
  static testing_support::SecretService keyring;
  // Without a running service the test is skipped, with the reason the helper gives.
  if (!keyring.Running()) GTEST_SKIP() << keyring.whyNot();
  const PasswordPlace place{"sftp", "example.org", 22, "anna"};
  EXPECT_EQ(platform::LookupPassword(place), std::nullopt);

  platform::StorePassword(place, "first");
  // A second store for the same place replaces the first. The value mixes quotes, separators and a
  // non-ASCII letter, to show it comes back byte for byte.
  platform::StorePassword(place, "p@ss:w/rd ü \"x\"");
  EXPECT_EQ(platform::LookupPassword(place), "p@ss:w/rd ü \"x\"");
  // Each part of the place tells passwords apart.
  for (const PasswordPlace& other : {PasswordPlace{"ftps", "example.org", 22, "anna"},
                                     PasswordPlace{"sftp", "example.net", 22, "anna"},
                                     PasswordPlace{"sftp", "example.org", 2222, "anna"},
                                     PasswordPlace{"sftp", "example.org", 22, "ben"}}) {
    EXPECT_EQ(platform::LookupPassword(other), std::nullopt) << other.protocol << other.server << other.port << other.user;
  }

  platform::ForgetPassword(place);
  EXPECT_EQ(platform::LookupPassword(place), std::nullopt);
  // Forgetting a password that is no longer stored must not throw.
  EXPECT_NO_THROW(platform::ForgetPassword(place));
}

}  // namespace
