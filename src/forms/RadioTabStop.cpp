#include "forms/RadioTabStop.h"

#include <QAbstractButton>
#include <QButtonGroup>

namespace norva::forms {

namespace {

void followCheckedButton(QButtonGroup* group) {
    QAbstractButton* checked = group->checkedButton();
    for (QAbstractButton* button : group->buttons()) {
        const bool stop = checked ? button == checked : button == group->buttons().front();
        button->setFocusPolicy(stop ? Qt::StrongFocus : Qt::ClickFocus);
    }
}

}  // namespace

void tabToCheckedButton(QButtonGroup* group) {
    followCheckedButton(group);
    QObject::connect(group, &QButtonGroup::buttonToggled, group, [group] { followCheckedButton(group); });
}

}  // namespace norva::forms
