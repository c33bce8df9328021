#include "support/app_folder_test.h"

#include "core/store/plate_names.h"

#include <QFile>

#include <unistd.h>

namespace {

using PlateNamesTest = AppFolderTest;

// The longest name made from a plate is the PDF of a print, with its copy
// number at its longest: 44 bytes besides the plate.
TEST_F(PlateNamesTest, APlateIsRefusedWhenAnyNameMadeFromItWouldPassTheNameLimit)
{
    ASSERT_EQ(::pathconf(QFile::encodeName(PathIn("DATA")).constData(), _PC_NAME_MAX), 255);
    ASSERT_EQ(::pathconf(QFile::encodeName(PathIn("REPORT")).constData(), _PC_NAME_MAX), 255);
    struct Case {
        QString plate;
        bool usable;
    };
    const Case cases[] = {
        {"AB123CD", true},
        {QString(211, u'A'), true},
        {QString(212, u'A'), false},
        // 238 to 241 characters once made a database whose journal name did not fit.
        {QString(238, u'A'), false},
        // Bytes count, not characters: 106 two-byte letters are 212 bytes.
        {QString(105, QChar(0xE0)), true},
        {QString(106, QChar(0xE0)), false},
    };
    for (const Case& c : cases) {
        const QString problem = PlateNameProblem(c.plate);
        EXPECT_EQ(problem.isEmpty(), c.usable) << c.plate.size() << ' ' << qPrintable(problem);
        if (!c.usable) {
            EXPECT_TRUE(problem.startsWith("La targa \"" + c.plate + "\" è troppo lunga per il nome di un file: Stampa_"))
                << qPrintable(problem);
        }
    }
    EXPECT_TRUE(PlateNameProblem("A/B").startsWith("La targa \"A/B\" non può far parte del nome di una cartella"));
}

} // namespace
