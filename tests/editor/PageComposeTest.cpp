// What the main window composes on request: the summary page, the age, the address lines, and the banner.

#include "editor/PageCompose.h"
#include "editor/BannerGradient.h"

#include <gtest/gtest.h>

namespace ovra {
namespace {

// Builds page values that hold only the given texts, so each test sees how the composers treat
// every field it leaves out.
PageValues With(std::initializer_list<std::pair<const char*, const char*>> texts) {
    PageValues values;
    for (const auto& [key, text] : texts)
        values.SetText(key, text);
    return values;
}

TEST(PageComposeTest, SummaryLines) {
    // The Fax text never reaches the summary; a company without a job title is the job line alone,
    // and with one both are joined by ", ".
    PageValues v = With({{"FirstName", "Ann"},
                         {"LastName", "Lee"},
                         {"CompanyName", "Acme"},
                         {"HomePhone", "20 7123"},
                         {"CellPhone", ""},
                         {"Email", "ann@example.org"},
                         {"Fax", "99"},
                         {"AddressLine2", "UK"}});
    v.SetCode("HomePhone", "44");
    v.SetCode("CellPhone", "07700"); // a code without a number adds no line
    SummaryPage page = ComposeSummary(v);
    EXPECT_EQ(page.fullName, "Ann  Lee");
    EXPECT_EQ(page.job, "Acme");
    // Each phone line joins code and number with a space, so the home phone reads "44 20 7123";
    // the empty cell phone adds no line.
    EXPECT_EQ(page.contact, "Home phone: 44 20 7123\r\nEmail: ann@example.org");
    EXPECT_EQ(page.address, "UK");
    v.SetText("JobTitle", "Engineer");
    v.SetText("ContactPhone", "555");
    v.SetText("ICQNo", "123");
    page = ComposeSummary(v);
    EXPECT_EQ(page.job, "Acme, Engineer");
    // A contact phone with no code still keeps the space for it, hence two spaces after the colon;
    // the lines run contact phone, home phone, email, ICQ.
    EXPECT_EQ(page.contact, "Contact phone:  555\r\nHome phone: 44 20 7123\r\nEmail: ann@example.org\r\nICQ: 123");
}

// The age is the day count divided by 365.25 and cut to whole years: 365 days gives 0, 366 gives
// 1, 20453 days gives 55 and 20454 gives 56; a birth date after today gives an empty text.
TEST(PageComposeTest, AgeInWholeYearsOfThreeHundredSixtyFiveAndAQuarterDays) {
    const struct {
        CalendarDate birth;
        CalendarDate today;
        const char* age;
    } cases[] = {
        {{17, 12, 2025}, {17, 12, 2026}, "0"},                                     // 365 days
        {{17, 12, 2023}, {17, 12, 2024}, "1"},                                     // 366 days
        {{5, 3, 1970}, {4, 3, 2026}, "55"},    {{5, 3, 1970}, {5, 3, 2026}, "56"}, // 20454 days, 56 x 365.25 exactly
        {{18, 12, 2026}, {17, 12, 2026}, ""},                                      // born tomorrow
    };
    for (const auto& c : cases)
        EXPECT_EQ(ComposeAge(c.birth, c.today), c.age) << c.birth.day << "." << c.birth.month << "." << c.birth.year;
}

// An empty page gives an empty line, but once any part is filled the separators after it stay, as
// the City-only and House-only cases show.
TEST(PageComposeTest, AddressLinesKeepTheSeparatorsOfEmptyParts) {
    EXPECT_EQ(ComposeAddressLine1(With({{"City", "Bath"}})), "Bath,  , ");
    EXPECT_EQ(ComposeAddressLine1(With({{"City", "Bath"}, {"Street", "High St"}, {"House", "12"}, {"Flat", "3"}})),
              "Bath, High St 12, 3");
    EXPECT_EQ(ComposeAddressLine1(With({{"House", "12"}})), "12, ");
    EXPECT_EQ(ComposeAddressLine1(PageValues()), "");
    EXPECT_EQ(ComposeAddressLine2(With({{"Country", "UK"}, {"PostCode", "BA1"}})), "UK, , BA1");
}

TEST(PageComposeTest, GradientRunsFromTheFirstColourToJustShortOfTheSecond) {
    const auto pixels = GradientPixels(4, 2, RGB(240, 0, 0), RGB(0, 200, 100), GradientDirection::Horizontal);
    // Three bytes per pixel, for 4 columns and 2 rows.
    ASSERT_EQ(pixels.size(), 4u * 2 * 3);
    // Blue, green, red; x = 0..3 of 4: red 240, 180, 120, 60; green 0, 50, 100, 150.
    EXPECT_EQ(std::vector<int>(pixels.begin(), pixels.begin() + 12),
              (std::vector<int>{0, 0, 240, 25, 50, 180, 50, 100, 120, 75, 150, 60}));
    // A horizontal gradient varies only across x, so the second row repeats the first.
    EXPECT_TRUE(std::equal(pixels.begin(), pixels.begin() + 12, pixels.begin() + 12)) << "every row alike";
    // Down three rows from 0 to 10, each channel reads 0, 3 and 6 and never reaches 10.
    const auto vertical = GradientPixels(1, 3, RGB(0, 0, 0), RGB(10, 10, 10), GradientDirection::Vertical);
    EXPECT_EQ(std::vector<int>(vertical.begin(), vertical.end()), (std::vector<int>{0, 0, 0, 3, 3, 3, 6, 6, 6}));
}

} // namespace
} // namespace ovra
