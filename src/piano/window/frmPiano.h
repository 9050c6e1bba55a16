#pragma once
// The chromatic window of the rhythm piano: 65 piano keys, one computer key
// each, with legends that can be shown; base key names with a red dot, the
// instrument buttons and menu, banks on F1..F4 and the beat on F5..F9.

#include "piano/window/PianoWindow.h"

#include <array>

class QLabel;

namespace velorin {

class DotMark;
class PictureButton;
class PianoKeyboardView;

class frmPiano : public PianoWindow {
    Q_OBJECT
public:
    // As the launcher would open it; see quanynFRM.
    frmPiano(Prompts &prompts, MidiOut &out, QWidget *parent = nullptr);
    frmPiano(const Devices &devices, QWidget *parent = nullptr);

    PianoKeyboardView *keyboardView() const { return m_view; }
    // Shows or hides the key legends one at a time, letting the window paint
    // after each.
    void setLegendsShown(bool shown);
    bool legendsShown() const { return m_legendsWanted; }

protected:
    PianoWindow *makeOther(const Devices &devices) override;
    void showKey(int table, int index, bool pressed) override;
    void showBaseKey(int key) override;
    void paintArt(QPainter &p) override;
    void showPracticeLights(const std::vector<KeyLight> &lights) override;
    QString computerKey(int key) const override;
    QRect instrumentPanel() const override;
    QRect menuButtonRect() const override;

private:
    void buildLegends();
    void buildKeyNames();
    void buildLegendSwitch();

    PianoKeyboardView *m_view = nullptr;
    std::array<QLabel *, 65> Label6{};
    std::array<PictureButton *, 12> Label3{};
    PictureButton *Label5 = nullptr;  // 开
    PictureButton *Label4 = nullptr;  // 关
    DotMark *Shape1 = nullptr;
    DotMark *Shape2 = nullptr;
    bool m_legendsWanted = false;
};

}  // namespace velorin
