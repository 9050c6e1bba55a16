#include "help/window/HELP.h"

#include "help/window/HelpArt.h"
#include "ui/Art.h"
#include "ui/CloseKeys.h"
#include "ui/PictureButton.h"
#include "ui/WindowMover.h"
#include "ui/WindowPlacement.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

namespace velorin {

namespace {

// These panels are in pixels, while the widgets are placed in twips. They must stay in step: the
// picture covers x 268 to 785 and y 45 to 420, just inside the page panel's 264 to 790 and 40 to
// 422.
const QRectF kButtonPanel(14, 46, 244, 374);
const QRectF kPagePanel(264, 40, 526, 382);

// The studio picture, drawn once per pixel ratio.
class StudioPicture : public QWidget {
public:
    explicit StudioPicture(QWidget *parent) : QWidget(parent) {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        const double dpr = devicePixelRatioF();
        // The pixmap holds physical pixels but is painted in logical ones, so it is redone when
        // the window moves to a screen with another ratio. The size is not checked because the
        // picture is never resized.
        if (m_picture.isNull() || m_picture.devicePixelRatio() != dpr) {
            m_picture = QPixmap(size() * dpr);
            m_picture.setDevicePixelRatio(dpr);
            // A new pixmap has undefined contents. Clearing it lets the window's paper show
            // through around the plate's rounded corners.
            m_picture.fill(Qt::transparent);
            QPainter pp(&m_picture);
            HelpArt::paintStudio(pp, QRectF(rect()), dpr);
        }
        QPainter p(this);
        p.drawPixmap(0, 0, m_picture);
    }

private:
    QPixmap m_picture;
};

}  // namespace

HELP::HELP(Prompts &prompts, QWidget *parent) : QWidget(parent), m_prompts(prompts)
{
    setObjectName(QStringLiteral("HELP"));
    setWindowTitle(tr("Velorin 使用帮助"));
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    setFixedSize(12030 / 15, 6495 / 15);
    WindowMover::attach(this);
    CloseKeys::attach(this);
    setFont(Art::font(9));

    Label10 = new QLabel(this);
    Label10->setObjectName(QStringLiteral("Label10"));
    Label10->setGeometry(twips(4200, 960, 7455, 5175));
    Label10->setWordWrap(true);
    Label10->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label10->setTextFormat(Qt::PlainText);
    Label10->setAttribute(Qt::WA_TranslucentBackground);
    QPalette palette = Label10->palette();
    palette.setColor(QPalette::WindowText, QColor(64, 64, 64));
    Label10->setPalette(palette);

    Picture10 = new StudioPicture(this);
    Picture10->setObjectName(QStringLiteral("Picture10"));
    Picture10->setGeometry(twips(4020, 680, 7755, 5625));
    // Hot areas, lowest first, so Label7 lies over Label1.
    const auto &areas = HelpLinks::hotAreas();
    for (auto it = areas.rbegin(); it != areas.rend(); ++it) {
        auto *hot = new QWidget(Picture10);
        hot->setObjectName(QString::fromLatin1(it->control));
        hot->setGeometry(twips(it->twips.x(), it->twips.y(), it->twips.width(), it->twips.height()));
        hot->setCursor(Art::handCursor());
        hot->setToolTip(HelpLinks::title(it->link));
        hot->installEventFilter(this);
    }

    struct ButtonSpec {
        PictureButton **member;
        const char *name;
        QRect place;
        const char *caption;
    };
    const ButtonSpec buttons[] = {
        {&Picture2, "Picture2", twips(540, 3120, 3120, 690), QT_TR_NOOP("软件介绍")},
        {&Picture3, "Picture3", twips(540, 3880, 3120, 690), QT_TR_NOOP("操作技巧")},
        {&Picture5, "Picture5", twips(540, 5400, 3120, 690), QT_TR_NOOP("音乐工作室")},
    };
    for (const ButtonSpec &spec : buttons) {
        auto *button = new PictureButton(QString::fromLatin1(spec.name), this);
        button->setGeometry(spec.place);
        button->setHoverEnabled(false);
        const QString caption = tr(spec.caption);
        const bool isStudio = spec.member == &Picture5;
        const HelpPage page = spec.member == &Picture2 ? HelpPage::Introduction : HelpPage::Tips;
        button->setPainter([this, caption, isStudio, page](QPainter &p, const QRectF &r, PictureButton::State s) {
            const bool current = isStudio ? studioShown() : !studioShown() && m_page == page;
            HelpArt::paintPageButton(p, r, caption, s == PictureButton::Pressed, current);
        });
        *spec.member = button;
    }
    connect(Picture2, &PictureButton::clicked, this, [this] { showPage(HelpPage::Introduction); });
    connect(Picture3, &PictureButton::clicked, this, [this] { showPage(HelpPage::Tips); });
    connect(Picture5, &PictureButton::clicked, this, &HELP::showStudio);

    Picture9 = new PictureButton(QStringLiteral("Picture9"), this);
    Picture9->setGeometry(twips(11360, 180, 450, 450));
    Picture9->setHoverEnabled(false);
    Picture9->setToolTip(tr("关闭"));
    Picture9->setPainter([](QPainter &p, const QRectF &r, PictureButton::State s) {
        HelpArt::paintCloseButton(p, r, s == PictureButton::Pressed);
    });
    connect(Picture9, &PictureButton::clicked, this, &QWidget::close);

    showStudio();
    centreOnScreen(this);
}

bool HELP::studioShown() const
{
    // isVisible() would be false until the window itself is shown; the hidden flag depends on the
    // picture alone.
    return !Picture10->isHidden();
}

void HELP::showPage(HelpPage page)
{
    Picture10->hide();
    m_page = page;
    // The page is rebuilt from its first paragraph every time; the label
    // breaks lines at LF.
    Label10->setText(HelpPages::text(page).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    // Measures the label's current text, so it must run after setText().
    fitText();
    Picture2->update();
    Picture3->update();
    Picture5->update();
}

// Leaves m_page as it was, so page() still names the last text page while the studio is on show.
void HELP::showStudio()
{
    Picture10->show();
    Picture10->raise();
    Picture2->update();
    Picture3->update();
    Picture5->update();
}

void HELP::fitText()
{
    // The largest comfortable size at which the whole page fits the area.
    const QRect area = Label10->geometry();
    // Tries 10.5, 10, 9.5 and so on down to 7.5; halves are exact in a double, so 7.5 is really
    // tried. If even that is too tall for the 345 pixel area, the label keeps 7.5 and the end of
    // the text is cut off.
    for (double size = 10.5; size >= 7.5; size -= 0.5) {
        Label10->setFont(Art::font(size));
        if (Label10->heightForWidth(area.width()) <= area.height())
            return;
    }
}

bool HELP::eventFilter(QObject *watched, QEvent *event)
{
    // A click on a hot area: the widget on top took it, as the user saw it.
    if (event->type() == QEvent::MouseButtonRelease && watched->parent() == Picture10) {
        auto *release = static_cast<QMouseEvent *>(event);
        auto *hot = static_cast<QWidget *>(watched);
        // Qt sends the release to the widget that took the press, even when the pointer has left
        // it. The test lets the user cancel a click by dragging off the area.
        if (release->button() == Qt::LeftButton && hot->rect().contains(release->position().toPoint())) {
            for (const HotArea &area : HelpLinks::hotAreas())
                if (hot->objectName() == QLatin1String(area.control))
                    m_prompts.openUrl(HelpLinks::url(area.link));
        }
        // Releases of other buttons are swallowed too, so they reach neither the hot area nor its
        // parents.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void HELP::paintEvent(QPaintEvent *)
{
    const double dpr = devicePixelRatioF();
    if (m_backdrop.isNull() || m_backdrop.devicePixelRatio() != dpr) {
        m_backdrop = QPixmap(size() * dpr);
        m_backdrop.setDevicePixelRatio(dpr);
        QPainter bp(&m_backdrop);
        HelpArt::paintBackground(bp, QRectF(rect()), kButtonPanel, kPagePanel);
    }
    QPainter p(this);
    p.drawPixmap(0, 0, m_backdrop);
}

void HELP::closeEvent(QCloseEvent *event)
{
    // A window can receive more than one close event in its life; the flag limits closed() to a
    // single emission.
    if (!m_closed) {
        m_closed = true;
        emit closed();
    }
    event->accept();
}

}  // namespace velorin
