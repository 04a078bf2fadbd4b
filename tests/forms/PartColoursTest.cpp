#include <gtest/gtest.h>

#include <QApplication>
#include <QPalette>

#include "forms/C_Global_Form7.h"
#include "forms/PartColours.h"

namespace norva::forms {
namespace {

TEST(PartColours, KeptOnALightPaletteLightenedInTheirHueOnADarkOne) {
    const QColor light(0xEF, 0xEF, 0xEF), white(Qt::white), dark(0x35, 0x35, 0x35), darkBase(0x2D, 0x2D, 0x2D);
    const QColor black(Qt::black), navy(0, 0, 128), red(255, 0, 0);
    for (const QColor& part : {black, navy, red}) {
        EXPECT_EQ(readableOn(part, light), part) << part.name().toStdString();
        EXPECT_EQ(readableOn(part, white), part) << part.name().toStdString();
        for (const QColor& background : {dark, darkBase}) {
            const QColor shown = readableOn(part, background);
            EXPECT_GE(contrastRatio(shown, background), 4.5) << part.name().toStdString();
            EXPECT_LT(contrastRatio(shown, background), 6.0) << "no lighter than needed";
            if (part != black) EXPECT_NEAR(shown.toHsl().hslHueF(), part.toHsl().hslHueF(), 0.01);
        }
    }
    EXPECT_NEAR(contrastRatio(black, white), 21.0, 0.01);
    EXPECT_NEAR(contrastRatio(navy, dark), 1.3, 0.1);  // the unreadable "<Todas>" of a dark desktop
}

TEST(PartColours, AFormOnADarkDesktopWritesReadably) {
    const QPalette before = QApplication::palette();
    QPalette dark = before;
    dark.setColor(QPalette::Window, QColor(0x35, 0x35, 0x35));
    dark.setColor(QPalette::WindowText, QColor(0xEE, 0xEE, 0xEE));
    QApplication::setPalette(dark);
    {
        TCF_Global_Form7 form;
        const QPalette p = form.palette();
        EXPECT_GE(contrastRatio(p.color(QPalette::WindowText), p.color(QPalette::Window)), 4.5);
    }
    QApplication::setPalette(before);
    TCF_Global_Form7 onLight;
    EXPECT_EQ(onLight.palette().color(QPalette::WindowText), QColor(Qt::black));
}

}  // namespace
}  // namespace norva::forms
