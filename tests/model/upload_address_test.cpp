// The upload's targets: user and password cannot move the host of the address.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/upload_address.h"

namespace {

struct AddressCase {
  std::string server, user, password, address;
};

class FtpAddressTest : public testing::TestWithParam<AddressCase> {};

TEST_P(FtpAddressTest, EncodesUserAndPasswordOnly) {
  const AddressCase& c = GetParam();
  EXPECT_EQ(FtpAddress(c.server, c.user, c.password), c.address);
}

INSTANTIATE_TEST_SUITE_P(
    Addresses, FtpAddressTest,
    testing::Values(AddressCase{"ftp.example.org", "anna", "geheim", "ftp://anna:geheim@ftp.example.org"},
                    AddressCase{"", "", "", "ftp://:@"},
                    AddressCase{"ftp.example.org", "anna@home", "a:b@c/d",
                                "ftp://anna%40home:a%3Ab%40c%2Fd@ftp.example.org"},
                    AddressCase{"host:2121/www", "a b", "p%w#?", "ftp://a%20b:p%25w%23%3F@host:2121/www"},
                    AddressCase{"example.org", "jörg", "ü~-._", "ftp://j%C3%B6rg:%C3%BC~-._@example.org"}));

TEST(UploadTargets, FolderFirstThenAddress) {
  EXPECT_EQ(UploadTargets("/home/u/Web/Urlaub/", "srv", "u", "p"),
            (std::vector<std::string>{"/home/u/Web/Urlaub/", "ftp://u:p@srv"}));
}

}  // namespace
