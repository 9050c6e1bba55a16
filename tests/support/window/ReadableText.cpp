#include "ReadableText.h"

#include "PaintedText.h"

#include "ui/Art.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QComboBox>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTextDocument>
#include <QTextEdit>

#include <cmath>
#include <map>

namespace velorin::test {

namespace {

struct Area {
    QString where;
    QString text;
    QRect rect;  // in the window's coordinates
};

QString nameOf(const QWidget *w)
{
    return QString::fromLatin1(w->metaObject()->className()) +
           (w->objectName().isEmpty() ? QString() : u'#' + w->objectName());
}

// The text of a widget that shows one, and the part of it where the text is.
void collect(QWidget *window, QWidget *w, std::vector<Area> &areas)
{
    const auto add = [&](const QString &text, QRect r, const QString &item = QString()) {
        if (text.trimmed().isEmpty() || r.isEmpty())
            return;
        // Off the frame, rim and rounded corners: the face the text is on.
        const int dx = std::min(3, r.width() / 6), dy = std::min(2, r.height() / 6);
        r = r.adjusted(dx, dy, -dx, -dy);
        areas.push_back({nameOf(w) + item, text, QRect(w->mapTo(window, r.topLeft()), r.size())});
    };
    if (auto *label = qobject_cast<QLabel *>(w)) {
        if (label->pixmap().isNull())
            add(label->text(), label->contentsRect());
    } else if (auto *button = qobject_cast<QAbstractButton *>(w)) {
        add(button->text(), button->rect());
    } else if (auto *edit = qobject_cast<QLineEdit *>(w)) {
        add(edit->text(), edit->rect());
    } else if (auto *combo = qobject_cast<QComboBox *>(w)) {
        add(combo->currentText(), combo->rect());
    } else if (auto *header = qobject_cast<QHeaderView *>(w)) {
        for (int i = 0; header->model() && i < header->count(); ++i) {
            if (header->isSectionHidden(i))
                continue;
            const int at = header->sectionViewportPosition(i);
            const QRect r = header->orientation() == Qt::Horizontal ? QRect(at, 0, header->sectionSize(i), header->height())
                                                                    : QRect(0, at, header->width(), header->sectionSize(i));
            add(header->model()->headerData(i, header->orientation()).toString(),
                r.intersected(header->viewport()->geometry()), QStringLiteral(" section %1").arg(i));
        }
    } else if (auto *view = qobject_cast<QAbstractItemView *>(w)) {
        const QAbstractItemModel *model = view->model();
        if (!model)
            return;
        const QModelIndex root = view->rootIndex();
        const int icon = view->iconSize().isValid() ? view->iconSize().width() : 16;
        for (int row = 0; row < std::min(model->rowCount(root), 60); ++row)
            for (int column = 0; column < model->columnCount(root); ++column) {
                const QModelIndex index = model->index(row, column, root);
                const QRect whole = view->visualRect(index);
                QRect r = whole.intersected(view->viewport()->rect());
                // A sliver of a row shows no text (a cut row is found below).
                if (r.height() < whole.height() / 2)
                    continue;
                if (!index.data(Qt::DecorationRole).isNull())
                    r.setLeft(r.left() + icon + 6);
                r.translate(view->viewport()->mapTo(view, QPoint()));
                add(index.data().toString(), r, QStringLiteral(" row %1").arg(row));
            }
    } else if (auto *text = qobject_cast<QTextEdit *>(w)) {
        add(text->toPlainText(), text->viewport()->geometry());
    } else if (auto *plain = qobject_cast<QPlainTextEdit *>(w)) {
        add(plain->toPlainText(), plain->viewport()->geometry());
    } else if (auto *menu = qobject_cast<QMenu *>(w)) {
        for (QAction *a : menu->actions())
            if (a->isVisible() && a->isEnabled() && !a->isSeparator())
                add(a->text(), menu->actionGeometry(a), u' ' + a->text());
    } else if (auto *bar = qobject_cast<QMenuBar *>(w)) {
        for (QAction *a : bar->actions())
            if (a->isVisible() && a->isEnabled())
                add(a->text(), bar->actionGeometry(a), u' ' + a->text());
    }
}

// Whether a plain label's text needs clearly more room than the label has
// (half a line: the CJK font's line spacing is generous).
bool labelCut(const QLabel *label)
{
    if (label->text().isEmpty() || !label->pixmap().isNull() || Qt::mightBeRichText(label->text()))
        return false;
    const QRect box = label->contentsRect();
    const QFontMetrics fm(label->font());
    const int flags = int(label->alignment()) | (label->wordWrap() ? Qt::TextWordWrap : 0) |
                      (label->buddy() ? Qt::TextShowMnemonic : 0);
    const QRect needed = fm.boundingRect(QRect(0, 0, box.width(), 100000), flags, label->text());
    return needed.height() - box.height() > fm.lineSpacing() / 2 ||
           (!label->wordWrap() && needed.width() - box.width() > 1);
}

// The text's colour and the colour behind it: the most common colour of
// the area is taken as the background, the pixel that differs most from it
// as the text.
double measure(const QImage &image, const QRect &area)
{
    std::map<QRgb, std::pair<int, QRgb>> buckets;  // coarse colour -> count, a pixel of it
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb px = image.pixel(x, y);
            auto &bucket = buckets[px & 0xf8f8f8];
            ++bucket.first;
            bucket.second = px;
        }
    QColor background;
    int most = 0;
    for (const auto &[key, bucket] : buckets)
        if (bucket.first > most) {
            most = bucket.first;
            background = QColor(bucket.second);
        }
    double best = 1;
    for (const auto &[key, bucket] : buckets)
        best = std::max(best, Art::contrast(QColor(bucket.second), background));
    return best;
}

// Text painted past the edge of its widget (cut off there), and two runs
// of different text one widget paints over each other. A run painted again
// over itself (a shadow, a glow) is art, not an overlap.
void paintedFaults(QWidget *window, const QList<QWidget *> &widgets, std::vector<TextFault> &faults)
{
    struct Placed {
        QString where, text;
        QRectF box;  // in the window's coordinates
    };
    std::vector<Placed> placed;
    for (QWidget *w : widgets) {
        // A field scrolls its text; a scroll area's rows scroll by (a cut row is found above).
        if (w->window() != window || !w->isVisible() || qobject_cast<QAbstractScrollArea *>(w) ||
            qobject_cast<QLineEdit *>(w))
            continue;
        const bool scrolls = qobject_cast<QAbstractScrollArea *>(w->parentWidget());
        const QRectF inside = QRectF(w->rect()).adjusted(-1, -1, 1, 1);
        for (const PaintedRun &run : paintedText(w)) {
            if (!run.box.intersects(inside))
                continue;  // not drawn at all (scrolled away)
            // The glyphs take less than ascent + descent: a box a little
            // taller than a tight label is no cut.
            const QRectF shown = run.box.intersected(inside);
            const bool cutAcross = shown.width() < run.box.width() - 1;
            const bool cutDown = !scrolls && shown.height() < run.box.height() * 0.6;
            if (cutAcross || cutDown)
                faults.push_back({nameOf(w), run.text, QStringLiteral("painted text cut off at the edge")});
            placed.push_back({nameOf(w), run.text, run.box.translated(w->mapTo(window, QPoint()))});
        }
    }
    for (size_t i = 0; i < placed.size(); ++i)
        for (size_t j = i + 1; j < placed.size(); ++j) {
            const Placed &a = placed[i], &b = placed[j];
            // Within one widget's art: a child on top hides what its parent painted under it.
            if (a.text == b.text || a.where != b.where)
                continue;
            const QRectF both = a.box.intersected(b.box);
            // Glyph boxes of neighbouring lines and runs touch; text over text takes half a line.
            if (both.width() > 2 && both.height() > std::min(a.box.height(), b.box.height()) / 2)
                faults.push_back({a.where, a.text,
                                  QStringLiteral("painted over \"%1\" (%2)").arg(b.text.left(30), b.where)});
        }
}

}  // namespace

std::vector<TextFault> unreadableText(QWidget *window, double leastContrast)
{
    std::vector<TextFault> faults;
    std::vector<Area> areas;
    const double dpr = window->devicePixelRatioF();
    QList<QWidget *> widgets = window->findChildren<QWidget *>();
    widgets.prepend(window);
    for (QWidget *w : widgets) {
        if (w->window() != window || !w->isVisible() || !w->isEnabled())
            continue;
        collect(window, w, areas);
        // A list that scrolls by whole rows shows whole rows: a half row at
        // the bottom reads as a cut-off name.
        if (auto *list = qobject_cast<QListView *>(w); list && list->model() &&
                                                        list->verticalScrollMode() == QAbstractItemView::ScrollPerItem) {
            const int row = list->sizeHintForRow(0);
            const int shown = list->viewport()->height();
            if (row > 0 && list->model()->rowCount(list->rootIndex()) * row > shown && shown % row > row / 4)
                faults.push_back({nameOf(w), QString(),
                                  QStringLiteral("shows %1 rows: the last one cut").arg(double(shown) / row, 0, 'f', 1)});
        }
        if (auto *label = qobject_cast<QLabel *>(w)) {
            if (labelCut(label))
                faults.push_back({nameOf(w), label->text(), QStringLiteral("text cut off")});
            if (!label->pixmap().isNull() && label->pixmap().devicePixelRatio() < dpr)
                faults.push_back({nameOf(w), QString(),
                                  QStringLiteral("picture drawn for %1x in a %2x window")
                                      .arg(label->pixmap().devicePixelRatio())
                                      .arg(dpr)});
        }
    }
    paintedFaults(window, widgets, faults);
    const QImage image = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const double scale = image.width() / double(std::max(1, window->width()));
    for (const Area &area : areas) {
        const QRect device = QRect(QPoint(std::lround(area.rect.left() * scale), std::lround(area.rect.top() * scale)),
                                   QSize(std::lround(area.rect.width() * scale), std::lround(area.rect.height() * scale)))
                                 .intersected(image.rect());
        if (device.width() < 2 || device.height() < 2)
            continue;
        const double ratio = measure(image, device);
        if (ratio < leastContrast)
            faults.push_back({area.where, area.text, QStringLiteral("contrast %1:1").arg(ratio, 0, 'f', 2)});
    }
    return faults;
}

QString offScreen(const QWidget *window)
{
    const QScreen *screen = window->screen();
    if (!screen)
        return QStringLiteral("no screen");
    const QRect room = screen->availableGeometry();
    const QRect at = window->frameGeometry();
    if (room.contains(at))
        return {};
    return QStringLiteral("%1 at %2,%3 %4x%5 runs off the screen %6x%7")
        .arg(nameOf(window))
        .arg(at.x())
        .arg(at.y())
        .arg(at.width())
        .arg(at.height())
        .arg(room.width())
        .arg(room.height());
}

QString describe(const std::vector<TextFault> &faults)
{
    QString out;
    for (const TextFault &f : faults)
        out += QStringLiteral("%1 \"%2\": %3\n").arg(f.where, f.text.left(40), f.fault);
    return out;
}

}  // namespace velorin::test
