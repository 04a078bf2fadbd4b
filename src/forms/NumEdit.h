#pragma once

#include <functional>

#include "forms/WholeFieldEdit.h"

namespace norva::forms {

// A one-line edit for numbers. With the focus it shows plain editable digits
// and takes only keys that make sense in a number (NumEditKeys.h); without
// the focus it paints the number with a fixed count of decimals and, if
// wanted, group separators. Leaving it can be refused when the number is out
// of range.
class TNumEdit : public WholeFieldEdit {
    Q_OBJECT
public:
    enum TAlignment { taLeftJustify, taRightJustify, taCenter };
    using OutOfRangeHandler = std::function<void(TNumEdit* Sender)>;

    explicit TNumEdit(QWidget* parent = nullptr);

    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment value);
    int Decimals() const { return FDecimals; }
    void SetDecimals(int value);
    double MaxValue() const { return FMaxValue; }
    void SetMaxValue(double value) { FMaxValue = value; }
    double MinValue() const { return FMinValue; }
    void SetMinValue(double value) { FMinValue = value; }
    bool ShowSeparator() const { return FShowSeparator; }
    void SetShowSeparator(bool value);
    // Read from and written to the text; nothing else holds it.
    double Value() const;
    void SetValue(double value);
    // Called when leaving with a number out of range; without one the
    // control beeps.
    void SetOnOutOfRange(OutOfRangeHandler handler) { FOnOutOfRange = std::move(handler); }

    // The text as painted while the control does not have the focus.
    QString displayedText() const;
    // Both bounds 0 means no range.
    bool isInRange() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void aboutToEnter() override;
    bool mayLeave() override;
    void left() override { update(); }
    void paintEvent(QPaintEvent* event) override;

private:
    QChar separator() const;
    void applyAlignment();
    void selectAllIfFocused();

    TAlignment FAlignment = taRightJustify;
    int FDecimals = 2;
    double FMaxValue = 0;
    double FMinValue = 0;
    bool FShowSeparator = true;
    OutOfRangeHandler FOnOutOfRange;
};

}  // namespace norva::forms
