#include "stage/window/SettingsPanel.h"

#include "sound/InstrumentCatalogue.h"
#include "stage/NotePlayer.h"
#include "stage/window/StageArt.h"
#include "stage/window/StageHost.h"
#include "stage/window/StageLayout.h"
#include "stage/window/StageWidgets.h"
#include "ui/Art.h"
#include "ui/Skin.h"
#include "ui/PictureButton.h"

#include <QLabel>
#include <QListWidget>
#include <QTimer>

namespace velorin {

SettingsPanel::SettingsPanel(QWidget *stage, StageHost &host, StageControls &controls, NotePlayer &player,
                             const std::vector<DeviceEntry> &devices)
    : QObject(stage), m_stage(stage), m_host(host), m_controls(controls), m_player(player), m_devices(devices)
{
    buildInstruments();
    buildChoices();
    buildStatus();
}

void SettingsPanel::buildInstruments()
{
    using namespace StageLayout;

    // The instrument area: behind the quick choices, silencing like the panel.
    Label1 = new HoverArea(HoverArea::InstrumentStrip, m_stage);
    Label1->setGeometry(InstrumentStrip);
    Label1->setSideTitle(tr("全部音色"), InstrumentList.left() - InstrumentStrip.left());
    connect(Label1, &HoverArea::pointerMoved, this, [this] { m_player.silence(); });

    const auto &quick = StageControls::quickInstruments();
    for (int i = 0; i < StageControls::QuickCount; ++i) {
        auto *choice = new PictureButton(QString::fromLatin1(quick[i].control), m_stage);
        choice->setGeometry(QuickLeft + (i % 7) * QuickWidth, QuickTop + (i / 7) * QuickHeight, QuickWidth - 2,
                            QuickHeight - 2);
        const QString name = QCoreApplication::translate("StageControls", quick[i].name);
        choice->setToolTip(name);
        choice->setPainter([i, name](QPainter &p, const QRectF &r, PictureButton::State s) {
            StageArt::paintQuickInstrument(p, r, s, i, name);
        });
        connect(choice, &PictureButton::clicked, this, [this, i] {
            m_controls.chooseQuickInstrument(i);
            showSettings();
        });
        m_quick[i] = choice;
    }
    Shape1 = new ChoiceFrame(m_stage);

    List1 = new QListWidget(m_stage);
    List1->setObjectName(QStringLiteral("List1"));
    List1->setGeometry(InstrumentList);
    List1->setFont(Art::font(8));
    List1->setFocusPolicy(Qt::NoFocus);  // the keys stay on the stage
    List1->setStyleSheet(StageArt::listStyle());
    List1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Skin::fitWholeRows(List1);
    List1->setCursor(Art::handCursor());
    connect(List1, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
        m_controls.chooseListProgram(List1->row(item));
        showSettings();
        m_host.focusStage();
    });
    connect(List1, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem *item) {
        m_controls.chooseListProgram(List1->row(item), true);
        showSettings();
        m_host.focusStage();
    });
}

void SettingsPanel::buildChoices()
{
    using namespace StageLayout;

    // Key selector: two rows of six little keys.
    const auto &keys = StageControls::keyChoices();
    for (int i = 0; i < StageControls::KeyChoiceCount; ++i) {
        auto *cell = new PictureButton(QString::fromLatin1(keys[i].control), m_stage);
        cell->setGeometry(ChoicePanel.left() + 14 + (i % 6) * 30, ChoicePanel.top() + 24 + (i / 6) * 22, 28, 20);
        const QString name = keys[i].name;
        cell->setPainter([name](QPainter &p, const QRectF &r, PictureButton::State s) {
            StageArt::paintKeyChoice(p, r, s, name);
        });
        connect(cell, &PictureButton::clicked, this, [this, i] {
            m_controls.chooseKey(i);
            showSettings();
            m_host.keyChosen();
        });
        m_keys[i] = cell;
    }
    Label9 = makeMarker(m_stage, QStringLiteral("Label9"), StageArt::keyMarkerStyle());

    // Volume and device choices: little round-cornered chips with a caption before them.
    const auto &volumes = StageControls::volumeChoices();
    for (int i = 0; i < StageControls::VolumeCount; ++i) {
        auto *cell = new PictureButton(QString::fromLatin1(volumes[i].control), m_stage);
        cell->setGeometry(ChoicePanel.left() + 58 + i * 34, ChoicePanel.top() + 72, 32, 20);
        const QString caption = QCoreApplication::translate("StageControls", volumes[i].caption);
        cell->setPainter([caption](QPainter &p, const QRectF &r, PictureButton::State s) {
            StageArt::paintChip(p, r, s, caption);
        });
        connect(cell, &PictureButton::clicked, this, [this, i] {
            m_controls.chooseVolume(i);
            showSettings();
        });
        m_volumes[i] = cell;
    }
    Label37 = makeMarker(m_stage, QStringLiteral("Label37"), StageArt::choiceMarkerStyle());
    for (int n = 1; n <= StageControls::DeviceChoiceCount; ++n) {
        auto *cell = new PictureButton(QStringLiteral("Label%1").arg(33 + n), m_stage);
        cell->setGeometry(ChoicePanel.left() + 58 + (n - 1) * 34, ChoicePanel.top() + 96, 32, 20);
        const QString caption = QString::number(n);
        cell->setPainter([caption](QPainter &p, const QRectF &r, PictureButton::State s) {
            StageArt::paintChip(p, r, s, caption);
        });
        cell->setToolTip(tr("输出设备 %1").arg(n));
        connect(cell, &PictureButton::clicked, this, [this, n] { chooseDeviceButton(n); });
        m_deviceButtons[n - 1] = cell;
    }
    m_deviceButtons[2]->hide();  // laid out for a third device, not offered
    Label4 = makeMarker(m_stage, QStringLiteral("Label4"), StageArt::choiceMarkerStyle());
}

void SettingsPanel::buildStatus()
{
    using namespace StageLayout;
    const int x = StatusPanel.left() + 12;
    const int w = StatusPanel.width() - 24;
    const int top = StatusPanel.top() + 26;
    Label155 = makeLabel(m_stage, QStringLiteral("Label155"), QStringLiteral("0"), LastKeyLabel, 15, QFont::Bold,
                         Art::Amber, Qt::AlignRight | Qt::AlignVCenter);
    Label44 = makeLabel(m_stage, QStringLiteral("Label44"), QString(), QRect(x, top, w, 20), 9.5, QFont::Bold,
                        Art::Ivory);
    Label154 = makeLabel(m_stage, QStringLiteral("Label154"), QString(), QRect(x + 86, top + 22, 60, 20), 9,
                         QFont::Bold, Art::Amber);
    Label45 = makeLabel(m_stage, QStringLiteral("Label45"), QString(), QRect(x + 36, top + 44, 50, 20), 9, QFont::Bold,
                        Art::Amber);
    Label46 = makeLabel(m_stage, QStringLiteral("Label46"), QString(), QRect(x + 128, top + 44, 50, 20), 9,
                        QFont::Bold, Art::Amber);
    Label43 = makeLabel(m_stage, QStringLiteral("Label43"), QString(), QRect(x + 36, top + 66, w - 36, 20), 8.5,
                        QFont::Normal, Art::Ivory);
}

void SettingsPanel::fillInstrumentList()
{
    List1->addItems(InstrumentCatalogue::melodicNames());
}

void SettingsPanel::selectDevice(int entry)
{
    m_controls.deviceSelected(entry, m_devices);
    showSettings();
}

void SettingsPanel::chooseDeviceButton(int n)
{
    if (!m_controls.chooseDevice(n, m_devices)) {
        // The notice stands for a moment, then the playing device's name returns.
        QTimer::singleShot(3000, this, [this] {
            m_controls.clearDeviceNotice();
            showSettings();
        });
    }
    showSettings();
}

void SettingsPanel::selectInstrument(int program)
{
    if (program < 0 || program >= List1->count())
        return;
    List1->setCurrentRow(program);
    List1->scrollToItem(List1->item(program));
    m_controls.chooseListProgram(program);
    showSettings();
    m_host.focusStage();
}

void SettingsPanel::showLastKey(int index)
{
    Label155->setText(QString::number(index));
}

void SettingsPanel::showSettings()
{
    const QRect quick = m_quick[m_controls.quickInstrument()]->geometry();
    Shape1->setGeometry(quick);
    Shape1->raise();
    const QRect key = m_keys[m_controls.key()]->geometry().adjusted(1, 1, -1, -2);
    Label9->setGeometry(key);
    Label9->setText(m_controls.keyName());
    Label9->raise();
    const QRect volume = m_volumes[m_controls.volume()]->geometry().adjusted(1, 1, -1, -2);
    Label37->setGeometry(volume);
    Label37->setText(QCoreApplication::translate("StageControls", StageControls::volumeChoices()[m_controls.volume()].caption));
    Label37->raise();
    const QRect device = m_deviceButtons[m_controls.deviceChoice() - 1]->geometry().adjusted(1, 1, -1, -2);
    Label4->setGeometry(device);
    Label4->setText(QString::number(m_controls.deviceChoice()));
    Label4->raise();

    Label44->setText(m_controls.instrumentText());
    Label44->setToolTip(m_controls.instrumentText());
    Label154->setText(m_controls.programText());
    Label45->setText(m_controls.keyName());
    Label46->setText(m_controls.volumeText());
    const QString notice = m_controls.deviceNotice();
    if (!notice.isEmpty()) {
        Label43->setText(notice);
        setTextColor(Label43, Art::Coral);
    } else {
        Label43->setText(m_controls.deviceText().isEmpty() ? tr("没有可用的输出设备")
                                                           : m_controls.deviceText());
        setTextColor(Label43, m_controls.noSound() ? Art::Coral : Art::Ivory);
    }
    Label43->setToolTip(Label43->text());
}

}  // namespace velorin
