#pragma once
// The scale window of the rhythm piano: a PC keyboard whose 73 caps play the
// major scale of the chosen base key, twelve base-key caps on the function
// row, the instrument buttons and menu, and three beat styles with lamps.

#include "piano/window/PianoWindow.h"

#include <array>

namespace velorin {

class PictureButton;
class ScaleKeyboardView;

class quanynFRM : public PianoWindow {
    Q_OBJECT
public:
    // As the launcher opens it. The piano keeps its own handle on the device
    // config.dat names, so the stage's shared layer is not used.
    quanynFRM(Prompts &prompts, MidiOut &out, QWidget *parent = nullptr);
    quanynFRM(const Devices &devices, QWidget *parent = nullptr);

    ScaleKeyboardView *keyboardView() const { return m_view; }
    // Which style lamp is lit, -1 for none.
    int litStyle() const { return m_litStyle; }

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
    void buildBaseKeys();
    void buildStyles();

    ScaleKeyboardView *m_view = nullptr;
    std::array<PictureButton *, 12> Picture30{};
    std::array<PictureButton *, 3> m_styleLabels{};  // Label4, Label5, Label6
    std::array<PictureButton *, 3> m_lamps{};        // Image2, Image3, Image4
    int m_baseKey = 0;
    int m_litStyle = -1;
};

}  // namespace velorin
