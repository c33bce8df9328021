#include "support/app_folder_test.h"
#include "support/scoped_locale.h"

#include "analysis/consumption/pelmora_analisi_option.h"
#include "core/date_time.h"
#include "core/settings.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <optional>

namespace {

class AnalysisOptionTest : public AppFolderTest, public ::testing::WithParamInterface<QLocale> {
protected:
    void SetUp() override
    {
        AppFolderTest::SetUp();
        locale_.emplace(GetParam());
    }
    void TearDown() override
    {
        locale_.reset();
        AppFolderTest::TearDown();
    }
    PelmoraAnalisiOption& Open()
    {
        Form<PelmoraAnalisiOption>().Show();
        return Form<PelmoraAnalisiOption>();
    }
    QStringList Years(const QComboBox* list) const
    {
        QStringList years;
        for (int i = 0; i < list->count(); ++i)
            years << list->itemText(i);
        return years;
    }

private:
    std::optional<ScopedDefaultLocale> locale_;
};

INSTANTIATE_TEST_SUITE_P(Locales, AnalysisOptionTest, ::testing::Values(DecimalPointLocale(), DecimalCommaLocale()),
                         [](const auto& info) { return info.param.decimalPoint() == "." ? "DecimalPoint" : "DecimalComma"; });

TEST_P(AnalysisOptionTest, LoadShowsTheThresholdsAndTheYearsOnceAfterReopening)
{
    const QStringList years = {"2010", "2011", "2012", "2013", "2014", "2015"};
    for (int opening = 0; opening < 2; ++opening) {
        PelmoraAnalisiOption& window = Open();
        EXPECT_EQ(window.windowTitle(), "Pelmoravin Analisi Option");
        EXPECT_EQ(window.Txt_GasolioAllert->text(), " 25");
        EXPECT_EQ(window.Txt_VelocitaAllert->text(), " 0");
        EXPECT_EQ(Years(window.Cmb_AnnoAnalisi), years);
        EXPECT_EQ(window.Cmb_AnnoAnalisi->currentIndex(),
                  PelmoraAnalisiOption::YearListIndex(DateTime::Now().Year()));
        QTest::mouseClick(window.Cmd_Close, Qt::LeftButton);
        EXPECT_FALSE(window.IsLoaded());
    }
    EXPECT_EQ(Funzioni::LivelloAllertGasolio, 25);
    EXPECT_EQ(Funzioni::LivelloAllertVelocita, 0);
    EXPECT_TRUE(messages.empty());
}

TEST_P(AnalysisOptionTest, EachBoxStoresItsOwnThresholdOnEveryChange)
{
    PelmoraAnalisiOption& window = Open();
    std::vector<int16_t> speeds;
    QObject::connect(window.Txt_VelocitaAllert, &QLineEdit::textChanged, window.Txt_VelocitaAllert,
                     [&] { speeds.push_back(Funzioni::LivelloAllertVelocita); });
    window.Txt_VelocitaAllert->selectAll();
    QTest::keyClicks(window.Txt_VelocitaAllert, "40");
    EXPECT_EQ(speeds, (std::vector<int16_t>{4, 40}));
    EXPECT_EQ(Funzioni::LivelloAllertGasolio, 25);

    const std::pair<const char*, int16_t> numbers[] = {{" 30.5", 30}, {"31.5", 32}, {"-10", -10}, {"25", 25}};
    for (const auto& [text, value] : numbers) {
        SCOPED_TRACE(text);
        window.Txt_GasolioAllert->setText(text);
        EXPECT_EQ(Funzioni::LivelloAllertGasolio, value);
    }
    EXPECT_EQ(Funzioni::LivelloAllertVelocita, 40);
    EXPECT_TRUE(messages.empty());
}

TEST_P(AnalysisOptionTest, TextWithoutANumberIsToldAndKeepsTheThreshold)
{
    PelmoraAnalisiOption& window = Open();
    for (QLineEdit* box : {window.Txt_GasolioAllert, window.Txt_VelocitaAllert}) {
        for (const char* text : {"abc", "", "40000", "-32769"}) {
            SCOPED_TRACE(text);
            messages.clear();
            box->setText(text);
            ASSERT_EQ(messages.size(), 1u);
            EXPECT_EQ(messages[0].text, "Inserire un valore numerico");
            EXPECT_EQ(messages[0].icon, MsgIcon::Critical);
        }
    }
    EXPECT_EQ(Funzioni::LivelloAllertGasolio, 25);
    EXPECT_EQ(Funzioni::LivelloAllertVelocita, 0);
}

TEST(AnalysisOptionYearList, TheCurrentYearSelectsItsEntryWhenListed)
{
    const std::pair<int, int> cases[] = {{2009, -1}, {2010, 0}, {2013, 3}, {2015, 5}, {2016, -1}, {2026, -1}};
    for (const auto& [year, index] : cases)
        EXPECT_EQ(PelmoraAnalisiOption::YearListIndex(year), index) << year;
}

} // namespace
