#include "help/HelpPages.h"

#include <QCoreApplication>

namespace velorin::HelpPages {

// Each page is translated as one text, a paragraph to a line.
QStringList paragraphs(HelpPage page)
{
    if (page == HelpPage::Introduction) {
        return QCoreApplication::translate("HelpPages",
                "    一个让脚色随着按键的音乐翩翩起舞的模拟电子琴，能够模拟近百种乐器、合成人声的各种音色的豪华音乐软件。\n"
                "    1、壁画式的艺术操作界面，音乐键盘的完整按键定位，100余种乐器和音色的中文选择，窗口中舞蹈家随键起舞，按键连续的简谱提示与全音、伴音之间的简谱控制，使得任何完全不懂得钢琴键位的用户也可以随心所欲地弹奏。\n"
                "    常用乐器的图形化选择，音调与音量方便控制，多种鼓点、标准和弦伴奏功能，更为丰富的脚色选择。\n"
                "    录制演奏者弹奏的乐曲、存储、列表选择、播放、简谱鼠标弹奏、独立的单曲文件格式，以及背景仿吉他音乐和弦与速度控制等多种功能。十余种可选择的脚色场景，为整个软件增色不少。\n"
                "    2、多声道曲目编制器，可以随心所欲地编制您所喜爱的乐曲，每个声道可同时发声，速度随意调整，并具有音符乐器探测功能，编辑功能完整而实用。随时将您所编制的乐曲存盘。操作方便，任何不懂乐理知识的用户都可使用。\n"
                "    3、鼓点编制器，满足喜爱打击乐的音乐爱好者。16个声道中的每一个都可以任意选择一种打击乐器，编好的鼓点可以循环播放，节奏随心变化，随时将您所编制的鼓点存盘。\n"
                "    4、多声道电子琴，充分利用电脑所有的键位，采用多声道控制技术，最多可以达到八个键位同时按下并发声，全中文弹出式菜单乐器选择，模拟128种标准音色。\n"
                "    5、全音键盘乐器，符合国人简谱弹奏的习惯，在多声道电子琴的基础上按照简谱键盘布局定位，大小键盘同时发声，便于主旋律与伴奏的同时进行以及双人同时弹奏。另外，也可以鼠标键盘同时操作。\n"
                "    整个软件精美而华丽，必将成为音乐爱好者们喜爱的软件。")
            .split(QLatin1Char('\n'));
    }
    return QCoreApplication::translate("HelpPages",
            "    录音基本操作：1、点击“录制”按钮式软件进入乐曲录制状态。2、进行弹奏。此时可用键盘或鼠标任意弹奏。3、弹奏后，点击“停止”按钮结束录制。4、点击“播放”按钮对您演奏的乐曲进行回放，如果您觉得效果不能令人满意，可重新录制，满意后双击文件名称输入框输入乐曲的名称，然后点击“存盘”按钮保存录音文件并存盘。\n"
            "    关于软件的系统支持，目前支持Linux桌面系统（Debian 12及其后的版本）。同时，为了能扩大版面，增加更多的功能，将不再支持800*600的分辨率。")
        .split(QLatin1Char('\n'));
}

QString text(HelpPage page)
{
    QString out;
    for (const QString &paragraph : paragraphs(page))
        out += paragraph + QStringLiteral("\r\n");
    return out;
}

}  // namespace velorin::HelpPages
