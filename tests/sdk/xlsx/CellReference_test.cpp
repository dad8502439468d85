#include "sdk/xlsx/CellReference.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(CellReference, AddressesAndNumbersConvertBothWays) {
  struct Case {
    const char* address;
    uint32_t row;
    uint16_t column;
  } cases[] = {{"A1", 1, 1}, {"Z9", 9, 26}, {"AA10", 10, 27}, {"ZZ1", 1, 702}, {"AAA1", 1, 703},
               {"XFD1048576", 1048576, 16384}};
  for (const auto& c : cases) {
    xlsx::CellReference ref(c.address);
    EXPECT_EQ(ref.row(), c.row) << c.address;
    EXPECT_EQ(ref.column(), c.column) << c.address;
    EXPECT_EQ(xlsx::CellReference(c.row, c.column).address(), c.address);
    EXPECT_EQ(xlsx::CellReference::columnAsNumber(xlsx::CellReference::columnAsString(c.column)), c.column);
  }
}

TEST(CellReference, RefusesTextsThatAreNoAddressAndCellsOutsideTheSheet) {
  for (const char* bad : {"", "a1", "A0", "A01", "1A", "A", "$A$1", "A1 ", "XFE1", "A1048577"})
    EXPECT_THROW(xlsx::CellReference{std::string(bad)}, xlsx::Error) << bad;
  EXPECT_THROW(xlsx::CellReference(0, 1), xlsx::Error);
  EXPECT_THROW(xlsx::CellReference(1, 16385), xlsx::Error);
}

TEST(CellReference, HugeRowsAndColumnsAreHeldBeyondTheLimitsNotWrapped) {
  // Each of these wraps to a small row or column (or 0) in 32-bit arithmetic.
  const char* const huge[] = {"A4294967296", "A4294967297", "A42949672960", "A99999999999999999999",
                              "ZZZZZZZZZ1",  "BAAAAAAAA1",  "FXSHRXX1",     "ZZZZZZZZZZZZZZZZZZZZ1"};
  for (const char* address : huge) {
    uint32_t row = 0, column = 0;
    ASSERT_TRUE(xlsx::CellReference::parse(address, std::strlen(address), row, column)) << address;
    EXPECT_TRUE(row > xlsx::MaxRows || column > xlsx::MaxColumns) << address << " " << row << " " << column;
    EXPECT_THROW(xlsx::CellReference{std::string(address)}, xlsx::Error) << address;
  }
  EXPECT_GT(xlsx::CellReference::columnAsNumber("BAAAAAAAA"), 65535u);
  EXPECT_GT(xlsx::CellReference::columnAsNumber("FXSHRXX"), 65535u);
}

TEST(CellReference, LongColumnLettersDoNotWrapToASmallColumn) {
  // Each of these lands on a column inside the sheet when cut to the 16 bits a column is
  // stored in (shown after the number); the layer gives the true number so callers can
  // refuse it, and refuses it in an address.
  const struct {
    const char* letters;
    uint32_t number;
  } cases[] = {
      {"CRXQ", 65537},         // 1, "A"
      {"CRYR", 65564},         // 28, "AB"
      {"ZZZZZZ", 321272406},   // 14934
      {"AAAAAAA", 321272407},  // 14935
  };
  for (const auto& c : cases) {
    EXPECT_EQ(xlsx::CellReference::columnAsNumber(c.letters), c.number) << c.letters;
    EXPECT_THROW(xlsx::CellReference{std::string(c.letters) + "1"}, xlsx::Error) << c.letters;
  }
  EXPECT_GT(xlsx::CellReference::columnAsNumber("ZZZZZZZZZZZZ"), 65535u);
  EXPECT_THROW(xlsx::CellReference::columnAsNumber("a"), xlsx::Error);
}

}  // namespace
