#include "ui/DialogLook.h"

#include "ui/Art.h"
#include "ui/Skin.h"

#include <QDialog>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QGuiApplication>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QTreeView>

#include <algorithm>

namespace velorin::DialogLook {

namespace {

// The width a message box's text wraps at, and what the box needs beside
// it (icon, margins), in the suite's type size.
constexpr int WrapWidth = 460;
constexpr int WrapMargin = 100;

// Qt's file model writes sizes and dates in the system's locale, English on
// most machines, and calls a folder "Folder", which Qt's translation misses;
// the suite speaks Chinese, its default locale. Sorting still goes by the
// file model's own values.
class ChineseFileColumns : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex &index, int role) const override
    {
        const auto *files = qobject_cast<const QFileSystemModel *>(sourceModel());
        if (role != Qt::DisplayRole || !files || index.column() == NameColumn)
            return QIdentityProxyModel::data(index, role);
        const QModelIndex file = mapToSource(index);
        const QLocale locale;
        switch (index.column()) {
        case SizeColumn:
            if (!files->isDir(file))
                return locale.formattedDataSize(files->size(file));
            break;
        case TypeColumn:
            if (files->isDir(file))
                return QCoreApplication::translate("DialogLook", "文件夹");
            break;
        case DateColumn:
            return locale.toString(files->lastModified(file), QLocale::ShortFormat);
        }
        return QIdentityProxyModel::data(index, role);
    }

private:
    static constexpr int NameColumn = 0;
    static constexpr int SizeColumn = 1;
    static constexpr int TypeColumn = 2;
    static constexpr int DateColumn = 3;
};

}  // namespace

QString styleSheet()
{
    const Skin::Scheme s = Skin::paper();
    return QStringLiteral(
               "QDialog { background: %1; color: %2; }"
               "QLabel, QCheckBox, QRadioButton { color: %2; background: transparent; }"
               "QPushButton { color: %2; background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 %3, stop:1 %1);"
               // Border and padding as ButtonSideRoom says.
               " border: 1px solid %4; border-radius: 6px; padding: 4px 14px; min-width: 56px; }"
               "QPushButton:hover { border-color: %5; }"
               "QPushButton:default { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 %6, stop:1 %7);"
               " border-color: %8; }"
               "QPushButton:pressed { background: %6; }"
               "QPushButton:disabled { color: %9; }"
               "QLineEdit, QComboBox, QTextEdit, QPlainTextEdit, QAbstractItemView { color: %2; background: %3;"
               " border: 1px solid %4; border-radius: 4px; selection-background-color: %7; selection-color: %2; }"
               "QComboBox { padding: 2px 6px; }"
               "QComboBox:focus, QLineEdit:focus { border-color: %5; }"
               "QAbstractItemView { outline: none; }"
               "QAbstractItemView::item:selected { background: %7; color: %2; }"
               "QAbstractItemView::item:hover { background: %6; color: %2; }"
               "QHeaderView { background: %1; }"
               "QHeaderView::section { color: %2; background: %1; border: none; border-bottom: 1px solid %4;"
               " padding: 2px 6px; }"
               "QToolButton { background: transparent; border: 1px solid transparent; border-radius: 4px; padding: 2px; }"
               "QToolButton:hover, QToolButton:checked { border-color: %4; background: %3; }"
               "QSplitter::handle { background: %1; }"
               "QToolTip { color: %2; background: %3; border: 1px solid %4; }")
               .arg(s.face.darker(103).name(), s.text.name(), s.face.name(), s.rim.darker(115).name(),
                    Art::Periwinkle.name(), Art::AmberLight.name(), s.accent.name(), Art::AmberDeep.name(),
                    Art::withAlpha(s.text, 120).name(QColor::HexArgb)) +
           Skin::scrollBars(s) + Skin::menu(s);
}

QPixmap icon(QMessageBox::Icon kind, int size, double dpr)
{
    if (kind == QMessageBox::NoIcon)
        return {};
    QPixmap pix(QSize(size, size) * dpr);
    pix.fill(Qt::transparent);
    pix.setDevicePixelRatio(dpr);
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r(1, 1, size - 2, size - 2);
    QColor fill = Art::Periwinkle;
    QColor ink = Art::Ivory;
    QString mark = QStringLiteral("i");
    switch (kind) {
    case QMessageBox::Warning: fill = Art::Amber; ink = Art::Ink; mark = QStringLiteral("!"); break;
    case QMessageBox::Critical: fill = Art::Scarlet; ink = Art::Ivory; mark = QStringLiteral("×"); break;
    case QMessageBox::Question: mark = QStringLiteral("?"); break;
    default: break;
    }
    QPainterPath shape;
    if (kind == QMessageBox::Warning) {
        // A rounded triangle, the common sign for a warning.
        const double k = size * 0.08;
        shape.moveTo(r.center().x(), r.top() + k);
        shape.lineTo(r.right() - k * 0.4, r.bottom() - k * 0.6);
        shape.lineTo(r.left() + k * 0.4, r.bottom() - k * 0.6);
        shape.closeSubpath();
        p.setPen(QPen(Art::AmberDeep, size * 0.07, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    } else {
        shape.addEllipse(r.adjusted(1, 1, -1, -1));
        p.setPen(QPen(fill.darker(130), 1.2));
    }
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, fill.lighter(112));
    g.setColorAt(1, fill.darker(108));
    p.setBrush(g);
    p.drawPath(shape);
    QFont f = Art::font(1, QFont::Black);
    f.setPixelSize(int(size * (kind == QMessageBox::Warning ? 0.5 : 0.62)));
    p.setFont(f);
    p.setPen(ink);
    const QRectF text = kind == QMessageBox::Warning ? r.adjusted(0, size * 0.22, 0, 0) : r;
    p.drawText(text, Qt::AlignCenter, mark);
    return pix;
}

void apply(QDialog &dialog)
{
    dialog.setStyleSheet(styleSheet());
    dialog.setFont(Art::font(10));
}

void apply(QMessageBox &box)
{
    apply(static_cast<QDialog &>(box));
    // The style's icons are pictures of a fixed size that blur at 2x;
    // this one is drawn for the pixel ratio of the screen the box opens on.
    const QWidget *over = box.parentWidget() ? box.parentWidget()->window() : &box;
    const QPixmap pix = icon(box.icon(), 40, over->devicePixelRatioF());
    if (auto *label = box.findChild<QLabel *>(QStringLiteral("qt_msgboxex_icon_label")); label && !pix.isNull())
        label->setPixmap(pix);
    // Qt wraps a long text at half the screen's width, which on a small or
    // scaled screen (1280 x 800 at 2x is 640 wide) leaves a tall strip of a
    // few words a line: keep the width a long text gets on a large screen,
    // as far as the screen has room for it.
    if (auto *text = box.findChild<QLabel *>(QStringLiteral("qt_msgbox_label"))) {
        const QFontMetrics metrics(text->font());
        int longest = 0;
        for (const QString &line : text->text().split(u'\n'))
            longest = std::max(longest, metrics.horizontalAdvance(line));
        const QScreen *screen = over->screen() ? over->screen() : QGuiApplication::primaryScreen();
        const int room = screen ? int(screen->availableGeometry().width() * 0.9) - WrapMargin : WrapWidth;
        text->setMinimumWidth(std::max(0, std::min({longest, WrapWidth, room})));
    }
}

void apply(QFileDialog &dialog)
{
    apply(static_cast<QDialog &>(dialog));
    dialog.setProxyModel(new ChineseFileColumns(&dialog));
    // Room for the names, sizes and dates in the suite's type size, within the screen.
    QSize size = dialog.sizeHint().expandedTo(QSize(760, 460));
    if (const QScreen *screen = dialog.parentWidget() ? dialog.parentWidget()->screen() : QGuiApplication::primaryScreen())
        size = size.boundedTo(screen->availableGeometry().size() * 0.92);
    dialog.resize(size);
    // The name takes the room left; size, kind and date show whole.
    if (auto *details = dialog.findChild<QTreeView *>()) {
        QHeaderView *header = details->header();
        header->setStretchLastSection(false);
        header->setSectionResizeMode(QHeaderView::ResizeToContents);
        header->setSectionResizeMode(0, QHeaderView::Stretch);
    }
}

}  // namespace velorin::DialogLook
