#include "ui/Skin.h"

#include "ui/Art.h"

#include <QComboBox>
#include <QListView>
#include <QStyledItemDelegate>

namespace velorin::Skin {

namespace {

QString css(const QColor &c)
{
    return c.alpha() == 255 ? c.name() : QStringLiteral("rgba(%1, %2, %3, %4)")
                                             .arg(c.red())
                                             .arg(c.green())
                                             .arg(c.blue())
                                             .arg(c.alpha());
}

// Asked while the list lays out, when its viewport has its final height.
class WholeRows final : public QStyledItemDelegate {
public:
    explicit WholeRows(QListView *list) : QStyledItemDelegate(list), m_list(list) {}
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const int shown = m_list->viewport()->height();
        const int rows = std::max(1, shown / (m_list->fontMetrics().height() + 4));
        return {QStyledItemDelegate::sizeHint(option, index).width(), std::max(1, shown / rows)};
    }

private:
    QListView *m_list;
};

}  // namespace

Scheme night()
{
    return {Art::Ivory, Art::Night, Art::NightLight, Art::Amber, Art::Ink, Art::withAlpha(Art::Mist, 130)};
}

Scheme paper()
{
    return {Art::Ink, Art::Ivory, Art::Mist, Art::Amber, Art::Ink, Art::withAlpha(Art::Ink, 130)};
}

QString scrollBars(const Scheme &s)
{
    return QStringLiteral(
               "QScrollBar { background: %1; border: none; border-radius: 4px; margin: 0; }"
               "QScrollBar:vertical { width: 10px; }"
               "QScrollBar:horizontal { height: 10px; }"
               "QScrollBar::handle { background: %2; border-radius: 4px; margin: 2px; }"
               "QScrollBar::handle:vertical { min-height: 18px; }"
               "QScrollBar::handle:horizontal { min-width: 18px; }"
               "QScrollBar::handle:hover, QScrollBar::handle:pressed { background: %3; }"
               "QScrollBar::add-line, QScrollBar::sub-line { width: 0; height: 0; border: none; background: none; }"
               "QScrollBar::add-page, QScrollBar::sub-page { background: none; }")
        .arg(css(Art::withAlpha(s.rim, s.rim.alpha() / 3)), css(s.rim.lighter(150)), css(s.accent));
}

QString menu(const Scheme &s)
{
    return QStringLiteral(
               "QMenu { background: %1; color: %2; border: 1px solid %3; padding: 4px; }"
               "QMenu::item { padding: 4px 22px 4px 18px; border-radius: 4px; background: transparent; }"
               "QMenu::item:selected { background: %4; color: %5; }"
               "QMenu::item:disabled { color: %6; }"
               "QMenu::separator { height: 1px; background: %3; margin: 4px 8px; }")
        .arg(css(s.face), css(s.text), css(s.rim), css(s.accent), css(s.accentText), css(s.disabled));
}

QString listPopup(const Scheme &s)
{
    return QStringLiteral(
               "QComboBox { combobox-popup: 0; }"
               "QComboBox QAbstractItemView { color: %1; background: %2; border: 1px solid %3; outline: none;"
               " selection-background-color: %4; selection-color: %5; padding: 2px 4px; }"
               "QComboBox QAbstractItemView::item { min-height: 20px; }"
               "QComboBox QAbstractItemView::item:selected { background: %4; color: %5; }")
               .arg(css(s.text), css(s.face), css(s.rim), css(s.accent), css(s.accentText)) +
           scrollBars(s);
}

void boundPopup(QComboBox *box, const Scheme &s, int rows)
{
    box->setMaxVisibleItems(rows);
    box->setStyleSheet(listPopup(s));
}

void fitWholeRows(QListView *list)
{
    list->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    list->setItemDelegate(new WholeRows(list));
}

}  // namespace velorin::Skin
