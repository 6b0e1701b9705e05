// The engine's self-checks: silent on the built-in tables, one message per fault otherwise.
#include "engine/self_checks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>

#include "engine/engine_info.h"
#include "engine/engine_state.h"
#include "platform/test_host.h"

namespace loom {
namespace {

class SelfChecksTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetEngineRecords(); }
  ScopedTestHost host_;
};

TEST_F(SelfChecksTest, BuiltInTablesPass) {
  EngineState.Nested = true;
  RunSelfChecks();
  EXPECT_TRUE(host_->shown.empty());
  EXPECT_FALSE(EngineState.Nested) << "the VEM check clears the nested mark";
}

TEST_F(SelfChecksTest, EmptyVersion) {
  EngineInfo.Version.clear();
  RunSelfChecks();
  ASSERT_EQ(host_->shown.size(), 1u);
  EXPECT_EQ(host_->shown[0].kind, TestHost::Kind::kPlainMessage);
  EXPECT_EQ(host_->shown[0].caption, std::string(TEngineIdentity::DisplayName) + " " + TEngineIdentity::Version);
  EXPECT_EQ(host_->shown[0].caption, "Dataloom Engine 4.58.01");
  EXPECT_EQ(host_->shown[0].text, "Parse engine self-test error VPV");
}

TEST_F(SelfChecksTest, ErrorTableFaults) {
  std::array<TEngineErrorInfo, kErrorCategoryCount> rows;
  std::copy(std::begin(EngineErrors), std::end(EngineErrors), rows.begin());
  rows[5].ErrorCode = rows[4].ErrorCode;  // two rows with the same code: one message, for the second
  CheckErrorTable(rows);
  EXPECT_EQ(host_->PlainMessages(), std::vector<std::string>{"Parse engine self-test error VEM-5/110/110"});

  host_->shown.clear();
  std::copy(std::begin(EngineErrors), std::end(EngineErrors), rows.begin());
  rows[0].ErrorCode = -1;  // the first row is compared with -1
  rows[12].Number = 11;
  rows[19].ErrorCode = 100;  // the failing row's code becomes the previous one
  CheckErrorTable(rows);
  EXPECT_EQ(host_->PlainMessages(), (std::vector<std::string>{"Parse engine self-test error VEM-0/-1/-1",
                                                              "Parse engine self-test error VEM-12/171/170",
                                                              "Parse engine self-test error VEM-19/100/254"}));
}

TEST_F(SelfChecksTest, CommandNameOrder) {
  std::array<TCommandInfo, kCommandCount> table;
  std::copy(std::begin(CommandTable), std::end(CommandTable), table.begin());
  std::swap(table[kCmdAdd].Name, table[kCmdAddDays].Name);
  table[kCmdUnknown].Name = "";  // code 78 is not checked
  table[kCmdUndetermined].Name = "~";  // nor is code 0
  table[kCmdYesNo].Name = "yesNo";  // case-sensitive: lower case sorts after upper case
  table[kCmdTrimChar].Name = "\xE9";  // byte-wise: 0xE9 sorts after every ASCII letter
  CheckCommandNames(table);
  EXPECT_EQ(host_->PlainMessages(), (std::vector<std::string>{"Parse engine self-test error VPCN-3 'AddDays'  'Add'",
                                                              "Parse engine self-test error VPCN-77 '\xE9'  'yesNo'"}));
}

}  // namespace
}  // namespace loom
