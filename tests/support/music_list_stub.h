#pragma once

#include "sound/ceremony.h"

#include <QStringList>

namespace vd::test {

// The music list as the ceremony page would show it: its entries and the selected one.
class MusicListStub : public Ceremony::MusicList {
public:
    QStringList entries;
    int selected = -1;
    int count() const override { return int(entries.size()); }
    int selectedIndex() const override { return selected; }
    QString entry(int i) const override { return entries.value(i); }
    void select(int i) override { selected = i < entries.size() ? i : -1; }
};

} // namespace vd::test
