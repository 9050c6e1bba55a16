<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_CN">
<context>
    <name>Accompaniment</name>
    <message>
        <location filename="../src/stage/Accompaniment.cpp" line="+14"/>
        <source>极慢</source>
        <translation>Slowest</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>稍慢</source>
        <translation>Slower</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>慢</source>
        <translation>Slow</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>中</source>
        <translation>Mid</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>稍快</source>
        <translation>Quick</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>快速</source>
        <translation>Fast</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>极快</source>
        <translation>Fastest</translation>
    </message>
    <message>
        <location line="+4"/>
        <location line="+4"/>
        <location line="+4"/>
        <source>大调主</source>
        <translation>Major</translation>
    </message>
    <message>
        <location line="-8"/>
        <location line="+2"/>
        <location line="+2"/>
        <location line="+2"/>
        <location line="+2"/>
        <location line="+2"/>
        <source>下属</source>
        <translation>IV</translation>
    </message>
    <message>
        <location line="-9"/>
        <location line="+2"/>
        <location line="+2"/>
        <location line="+2"/>
        <location line="+2"/>
        <location line="+2"/>
        <source>属</source>
        <translation>V</translation>
    </message>
    <message>
        <location line="-10"/>
        <location line="+2"/>
        <location line="+2"/>
        <location line="+2"/>
        <location line="+2"/>
        <location line="+2"/>
        <source>属七</source>
        <translation>V7</translation>
    </message>
    <message>
        <location line="-9"/>
        <location line="+4"/>
        <location line="+4"/>
        <source>小调主</source>
        <translation>Minor</translation>
    </message>
</context>
<context>
    <name>AppPaths</name>
    <message>
        <location filename="../src/core/AppPaths.cpp" line="+42"/>
        <source>无法读取设置文件 %1：%2。
这次使用默认设置，关闭时也不保存。</source>
        <translation>Cannot read the settings file %1: %2.
Default settings are used this time and will not be saved on exit.</translation>
    </message>
</context>
<context>
    <name>AudioExport</name>
    <message>
        <location filename="../src/sound/AudioExport.cpp" line="+54"/>
        <source>音频文件写不下去：%1</source>
        <translation>Cannot write the audio file: %1</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>音频编码器无法写入这段声音，音频文件没有写成</source>
        <translation>The audio encoder could not write this sound; the audio file was not written</translation>
    </message>
    <message>
        <location line="+15"/>
        <source>不认识的音频文件类型（可用 .wav、.flac、.ogg）</source>
        <translation>Unknown audio file type (use .wav, .flac or .ogg)</translation>
    </message>
</context>
<context>
    <name>AudioFileOutput</name>
    <message>
        <location filename="../src/sound/AudioFileOutput.cpp" line="+25"/>
        <source>内置合成器无法写入声音文件“%1”：%2。</source>
        <translation>The built-in synthesizer cannot write the sound file &quot;%1&quot;: %2.</translation>
    </message>
    <message>
        <location line="+23"/>
        <source>无法在此写入 WAV 文件</source>
        <translation>Cannot write a WAV file here</translation>
    </message>
</context>
<context>
    <name>BuiltinSynth</name>
    <message>
        <location filename="../src/sound/BuiltinSynth.cpp" line="+179"/>
        <source>内置合成器无法启动（%1）。</source>
        <translation>The built-in synthesizer cannot start (%1).</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>找不到内置合成器的音色库文件“%1”。</source>
        <translation>The built-in synthesizer&apos;s soundfont file &quot;%1&quot; was not found.</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>内置合成器无法载入音色库文件“%1”，它不是可用的 SF2/SF3 音色库</source>
        <translation>The built-in synthesizer cannot load the soundfont file &quot;%1&quot;; it is not a usable SF2/SF3 soundfont</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>。</source>
        <translation>.</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>（%1）。</source>
        <translation> (%1).</translation>
    </message>
    <message>
        <location line="+146"/>
        <source>pulseaudio（%1）</source>
        <translation>pulseaudio (%1)</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>内置合成器找不到可用的声音输出，已尝试：%1。</source>
        <translation>The built-in synthesizer found no working sound output; tried: %1.</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>；</source>
        <translation>; </translation>
    </message>
</context>
<context>
    <name>ChordNames</name>
    <message>
        <location filename="../src/stage/ChordNames.cpp" line="+19"/>
        <source>大调主和弦</source>
        <translation>major tonic chord</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>大调下属和弦</source>
        <translation>major subdominant chord</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>大调属和弦</source>
        <translation>major dominant chord</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>大调属七和弦</source>
        <translation>major dominant 7th chord</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>小调主和弦</source>
        <translation>minor tonic chord</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>小调下属和弦</source>
        <translation>minor subdominant chord</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>小调属和弦</source>
        <translation>minor dominant chord</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>小调属七和弦</source>
        <translation>minor dominant 7th chord</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>4/4拍</source>
        <translation>4/4, </translation>
    </message>
    <message>
        <location line="+0"/>
        <source>3/4拍</source>
        <translation>3/4, </translation>
    </message>
    <message>
        <location line="+1"/>
        <source>2/4拍</source>
        <translation>2/4, </translation>
    </message>
    <message>
        <location line="+1"/>
        <source>无和弦</source>
        <translation>No chord</translation>
    </message>
    <message>
        <location line="+15"/>
        <source>性质：</source>
        <translation>Chord: </translation>
    </message>
</context>
<context>
    <name>DancerArt</name>
    <message>
        <location filename="../src/stage/window/DancerArt.cpp" line="+280"/>
        <location line="+2"/>
        <source>星夜舞台</source>
        <translation>Starlit Stage</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>按下琴键，演出开始</source>
        <translation>Press a key and the show begins</translation>
    </message>
</context>
<context>
    <name>DialogLook</name>
    <message>
        <location filename="../src/ui/DialogLook.cpp" line="+52"/>
        <source>文件夹</source>
        <translation>Folder</translation>
    </message>
</context>
<context>
    <name>DialogPrompts</name>
    <message>
        <location filename="../src/ui/DialogPrompts.cpp" line="+79"/>
        <source>详细信息…</source>
        <translation>Details…</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>隐藏详细信息</source>
        <translation>Hide Details</translation>
    </message>
</context>
<context>
    <name>DidFile</name>
    <message>
        <location filename="../src/noteeditor/DidFile.cpp" line="+99"/>
        <source>文件只有 %1 行，音乐文件至少有 %2 行。</source>
        <translation>The file has only %1 lines; a music file has at least %2.</translation>
    </message>
    <message>
        <location line="+16"/>
        <source>第 %1 行有 %2 个数值，最多只能有 %3 个。</source>
        <translation>Line %1 has %2 values; at most %3 are allowed.</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>第 %1 行第 %2 个数值不是 0 到 127 的乐器号。</source>
        <translation>Value %2 on line %1 is not an instrument number from 0 to 127.</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>第 %1 行第 %2 个数值不是音符。</source>
        <translation>Value %2 on line %1 is not a note.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>第 %1 行第 %2 个数值是延音，但前面没有它的音符。</source>
        <translation>Value %2 on line %1 continues a note, but no note comes before it.</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>速度必须在 %1 到 %2 之间。</source>
        <translation>The tempo must be between %1 and %2.</translation>
    </message>
    <message>
        <location line="+16"/>
        <source>无法读取这个文件：%1。</source>
        <translation>Cannot read this file: %1.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>文件太大，不是音乐文件。</source>
        <translation>The file is too large to be a music file.</translation>
    </message>
</context>
<context>
    <name>DrumArt</name>
    <message>
        <location filename="../src/drummachine/window/DrumArt.cpp" line="+318"/>
        <location line="+5"/>
        <source>专用鼓点编辑器</source>
        <translation>Drum Machine</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>十六声道 · 十六步 · 一百个图案</source>
        <translation>16 tracks · 16 steps · 100 patterns</translation>
    </message>
    <message>
        <location line="+19"/>
        <source>声道</source>
        <translation>Track</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>乐器</source>
        <translation>Instrument</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>音量</source>
        <translation>Volume</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>击</source>
        <translation>Hit</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>第%1拍</source>
        <translation>Beat %1</translation>
    </message>
    <message>
        <location line="+16"/>
        <source>单击格子加入或去掉鼓点 · 右键单击窗口打开菜单 · 把 .bcf 文件拖到窗口上即可打开</source>
        <translation>Click a cell to add or remove a hit · Right-click the window for the menu · Drop a .bcf file on the window to open it</translation>
    </message>
    <message>
        <location line="+15"/>
        <source>乐曲模式</source>
        <translation>Song</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>把图案依次排成一首乐曲</source>
        <translation>Chain patterns into a song</translation>
    </message>
</context>
<context>
    <name>DrumDocument</name>
    <message>
        <location filename="../src/drummachine/DrumDocument.cpp" line="+28"/>
        <source>鼓点编辑器 - 另存为</source>
        <translation>Drum Machine - Save As</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>鼓点编辑器 - 打开</source>
        <translation>Drum Machine - Open</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>鼓点编辑器 文件 (*.bcf)</source>
        <translation>Drum Machine Files (*.bcf)</translation>
    </message>
    <message>
        <location line="+24"/>
        <source>保存到 %1？</source>
        <translation>Save to %1?</translation>
    </message>
    <message>
        <location line="+31"/>
        <source>%1：%2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <location filename="../src/drummachine/DrumDocument.h" line="+24"/>
        <source>新的鼓曲.bcf</source>
        <translation>New Drum Song.bcf</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>新的鼓曲</source>
        <translation>New Drum Song</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>鼓点编辑器 - 是否存盘？</source>
        <translation>Drum Machine - Save Changes?</translation>
    </message>
</context>
<context>
    <name>DrumEditCommands</name>
    <message>
        <location filename="../src/drummachine/window/DrumEditCommands.h" line="+25"/>
        <source>Cu&amp;t Pattern</source>
        <translation>Cu&amp;t Pattern</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>&amp;Copy Pattern</source>
        <translation>&amp;Copy Pattern</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>&amp;Paste Pattern</source>
        <translation>&amp;Paste Pattern</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>&amp;Delete Pattern</source>
        <translation>&amp;Delete Pattern</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Shift Pattern &amp;Left</source>
        <translation>Shift Pattern &amp;Left</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Shift Pattern &amp;Right</source>
        <translation>Shift Pattern &amp;Right</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Randomi&amp;ze Pattern</source>
        <translation>Randomi&amp;ze Pattern</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Randomize &amp;Kit</source>
        <translation>Randomize &amp;Kit</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Randomize &amp;Volumes</source>
        <translation>Randomize &amp;Volumes</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>&amp;Optimize Pattern</source>
        <translation>&amp;Optimize Pattern</translation>
    </message>
</context>
<context>
    <name>DrumMachine</name>
    <message>
        <location filename="../src/drummachine/DrumMachine.cpp" line="+72"/>
        <source>更换乐器</source>
        <translation>Change Instrument</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>更改音量</source>
        <translation>Change Volume</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>绘制鼓点</source>
        <translation>Draw Hits</translation>
    </message>
    <message>
        <location filename="../src/drummachine/ModBeatCell.h" line="+104"/>
        <source>鼓点编辑器</source>
        <translation>Drum Machine</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>鼓点编辑器正在运行.</source>
        <translation>The drum machine is already running.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>鼓点编辑器 - 错误状态</source>
        <translation>Drum Machine - Error</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>

鼓点编辑器没有启动。</source>
        <translation>

The drum machine did not start.</translation>
    </message>
    <message>
        <location filename="../src/drummachine/ModFileIO.h" line="+53"/>
        <source>打开鼓点文件 </source>
        <translation>Could not open drum file </translation>
    </message>
    <message>
        <location line="+1"/>
        <source>保存鼓点文件 </source>
        <translation>Could not save drum file </translation>
    </message>
</context>
<context>
    <name>DrumSequencer</name>
    <message>
        <location filename="../src/drummachine/DrumSequencer.cpp" line="+34"/>
        <source>声音设备错误.</source>
        <translation>Sound device error.</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Unable to create high resolution timer.</source>
        <translation>Unable to create high resolution timer.</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>鼓点编辑器 - 错误状态.</source>
        <translation>Drum Machine - Error.</translation>
    </message>
</context>
<context>
    <name>ExportDialogs</name>
    <message>
        <location filename="../src/ui/ExportDialogs.cpp" line="+73"/>
        <source>导出 MIDI 文件</source>
        <translation>Export MIDI File</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>MIDI 文件</source>
        <translation>MIDI file</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>正在导出 MIDI 文件 %1...</source>
        <translation>Exporting MIDI file %1...</translation>
    </message>
    <message>
        <location line="+21"/>
        <source>导出音频文件</source>
        <translation>Export Audio File</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>音频文件 (*.wav *.flac *.ogg);;WAV 音频 (*.wav);;FLAC 音频 (*.flac);;Ogg Vorbis 音频 (*.ogg)</source>
        <translation>Audio Files (*.wav *.flac *.ogg);;WAV Audio (*.wav);;FLAC Audio (*.flac);;Ogg Vorbis Audio (*.ogg)</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>音频文件</source>
        <translation>audio file</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>正在导出音频文件 %1...</source>
        <translation>Exporting audio file %1...</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>请用 .wav、.flac 或 .ogg 作为文件的扩展名。</source>
        <translation>Please use .wav, .flac or .ogg as the file extension.</translation>
    </message>
    <message>
        <location line="+16"/>
        <source>无法%1 %2：
%3</source>
        <translation>%1 failed for %2:
%3</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <location line="+116"/>
        <source>正在导出%1 %2...</source>
        <translation>Exporting %1 %2...</translation>
    </message>
    <message>
        <location line="+14"/>
        <source>%1已导出：
%2</source>
        <translation>Exported %1:
%2</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>打开所在文件夹</source>
        <translation>Open Folder</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>无法打开文件夹 %1。</source>
        <translation>Cannot open the folder %1.</translation>
    </message>
    <message>
        <location filename="../src/ui/ExportDialogs.h" line="+20"/>
        <source>导出 MIDI 文件...</source>
        <translation>Export MIDI File...</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>导出音频文件...</source>
        <translation>Export Audio File...</translation>
    </message>
</context>
<context>
    <name>ExternalPorts</name>
    <message>
        <location filename="../src/sound/ExternalPorts.cpp" line="+164"/>
        <source>MIDI 端口“%1”无法打开（%2）。</source>
        <translation>The MIDI port &quot;%1&quot; cannot be opened (%2).</translation>
    </message>
    <message>
        <location line="+49"/>
        <source>MIDI 输入“%1”无法连接（%2）。</source>
        <translation>The MIDI input &quot;%1&quot; cannot be connected (%2).</translation>
    </message>
    <message>
        <location line="+17"/>
        <source>MIDI 端口“%1”已经不在了。</source>
        <translation>The MIDI port &quot;%1&quot; is gone.</translation>
    </message>
    <message>
        <location line="+26"/>
        <source>无法建立 MIDI 端口“%1”（%2）。</source>
        <translation>Cannot create the MIDI port &quot;%1&quot; (%2).</translation>
    </message>
    <message>
        <location filename="../src/sound/ExternalPorts.h" line="+61"/>
        <source>没有可用的 MIDI 输入。</source>
        <translation>No MIDI input is available.</translation>
    </message>
</context>
<context>
    <name>FallbackDriver</name>
    <message>
        <location filename="../src/sound/FallbackDriver.cpp" line="+22"/>
        <source>jack（没有运行中的 JACK 服务）</source>
        <translation>jack (no JACK server running)</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>sdl2（SDL 声音无法启动）</source>
        <translation>sdl2 (SDL sound cannot start)</translation>
    </message>
    <message>
        <location line="+17"/>
        <source>%1（%2）</source>
        <translation>%1 (%2)</translation>
    </message>
</context>
<context>
    <name>FileConversion</name>
    <message>
        <location filename="../src/launcher/FileConversion.cpp" line="+129"/>
        <source>cannot write %1: it is the input %2 itself (through a link); nothing was written.</source>
        <translation>cannot write %1: it is the input %2 itself (through a link); nothing was written.</translation>
    </message>
    <message>
        <location line="+17"/>
        <location line="+6"/>
        <source>文件太大</source>
        <translation>The file is too large</translation>
    </message>
</context>
<context>
    <name>FileTypes</name>
    <message>
        <location filename="../src/core/FileTypes.cpp" line="+25"/>
        <source>鼓点编辑器 文件</source>
        <translation>Drum Machine Files</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>所有音乐文件</source>
        <translation>All Music Files</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>演奏文件</source>
        <translation>Performance Files</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>MIDI 文件</source>
        <translation>MIDI Files</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>MusicXML 乐谱</source>
        <translation>MusicXML score</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>压缩的 MusicXML 乐谱</source>
        <translation>Compressed MusicXML score</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>简谱文本</source>
        <translation>Jianpu Text</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>WAV 音频</source>
        <translation>WAV Audio</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>FLAC 音频</source>
        <translation>FLAC Audio</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Ogg Vorbis 音频</source>
        <translation>Ogg Vorbis Audio</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>PDF 文件</source>
        <translation>PDF Files</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>SVG 图像</source>
        <translation>SVG Images</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>PNG 图像</source>
        <translation>PNG Images</translation>
    </message>
</context>
<context>
    <name>GameArt</name>
    <message>
        <location filename="../src/minigame/window/GameArt.cpp" line="+204"/>
        <source>选择音区</source>
        <translation>Range</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>选择乐器</source>
        <translation>Instrument</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>方块色彩</source>
        <translation>Block Colours</translation>
    </message>
    <message>
        <location line="+64"/>
        <source>请按键盘上的方向键开始</source>
        <translation>Press an arrow key to start</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>吃掉音符方块，小蛇就会唱出它的音</source>
        <translation>Eat the note blocks and the snake sings their notes</translation>
    </message>
</context>
<context>
    <name>HelpArt</name>
    <message>
        <location filename="../src/help/window/HelpArt.cpp" line="+64"/>
        <source>Velorin 使用帮助</source>
        <translation>Velorin Help</translation>
    </message>
    <message>
        <location line="+16"/>
        <source>随心弹奏的音乐工坊</source>
        <translation>Play music your own way</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>请选择下面的帮助内容</source>
        <translation>Choose a help topic below</translation>
    </message>
    <message>
        <location line="+52"/>
        <source>Velorin 音乐工作室</source>
        <translation>Velorin Music Studio</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>点击作品图片，在浏览器中了解更多</source>
        <translation>Click a picture to learn more in your browser</translation>
    </message>
    <message>
        <location line="+15"/>
        <source>工作室主页</source>
        <translation>Studio Home Page</translation>
    </message>
    <message>
        <location line="+33"/>
        <source>新作推荐</source>
        <translation>New Releases</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>八条音轨同时发声，不懂乐理也能编出自己的乐曲</source>
        <translation>Eight tracks at once; no music theory needed</translation>
    </message>
</context>
<context>
    <name>HelpLinks</name>
    <message>
        <location filename="../src/help/HelpLinks.cpp" line="+41"/>
        <source>动作与弹奏</source>
        <translation>Play on Stage</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>舞者随着您的每一个音翩翩起舞</source>
        <translation>A dancer moves to every note you play</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>用电脑键盘或鼠标弹奏 65 个琴键，简谱格随键提示；选乐器、调和音量，配上和弦伴奏与鼓点，录下您的演奏，存进曲库，随时回放。</source>
        <translation>Play 65 keys with the computer keyboard or the mouse, with jianpu hints that follow each key; choose the instrument, key and volume, add chord accompaniment and drum beats, record your playing, save it to the library and play it back any time.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>多声道曲目编辑器</source>
        <translation>Note Editor</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>不懂乐理也能编出自己的乐曲</source>
        <translation>Write your own songs without knowing music theory</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>八条音轨的卷帘式谱格，每条音轨一种乐器，逐格点出旋律；选中、复制、粘贴、移调，按您定的速度一轨一轨同时播放，随时存盘。</source>
        <translation>A piano-roll grid of eight tracks, one instrument per track; click out the melody cell by cell; select, copy, paste and transpose, play all tracks together at your own tempo, and save at any time.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>专用鼓点编辑器</source>
        <translation>Drum Machine</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>为喜爱打击乐的您准备</source>
        <translation>For everyone who loves percussion</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>100 个节奏型，每个 16 轨 × 16 步，每一轨任选一种打击乐器；循环播放，用歌曲模式把节奏型串成一首完整的鼓曲。</source>
        <translation>100 patterns of 16 tracks × 16 steps each, with any percussion instrument on every track; play them in a loop, and string patterns together into a whole drum song in song mode.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>多声道电子琴</source>
        <translation>Rhythm Piano</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>八个键同时按下，八个音同时响起</source>
        <translation>Press eight keys at once and hear eight notes at once</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>两种键盘布局随时切换，四组乐器一键换音色，三种自动伴奏风格带前奏、加花、停顿与尾声。</source>
        <translation>Switch between two keyboard layouts at any time, change sounds with one key across four instrument groups, and play along with three accompaniment styles with intro, fill-in, break and ending.</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>趣味音乐小游戏</source>
        <translation>Music Snake</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>一边玩，一边唱出旋律</source>
        <translation>Play a game and sing a melody</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>用方向键指挥小蛇吃掉写着简谱 1 到 7 的音符方块，每吃一个就唱出一个音；蛇尾记下您吃出的旋律。八套方块色彩、五个八度、128 种乐器任您挑选。</source>
        <translation>Steer the snake with the arrow keys to eat note blocks marked with jianpu degrees 1 to 7; each one it eats sings a note, and its tail remembers the melody you ate. Choose from eight block colour sets, five octaves and 128 instruments.</translation>
    </message>
    <message>
        <location line="+26"/>
        <source>Velorin 音乐工坊。这一页保存在您的电脑上，无需联网。</source>
        <translation>Velorin Music Workshop. This page is stored on your computer; no internet connection is needed.</translation>
    </message>
    <message>
        <location line="+34"/>
        <source>Velorin 主页</source>
        <translation>Velorin Home Page</translation>
    </message>
</context>
<context>
    <name>HelpPages</name>
    <message>
        <location filename="../src/help/HelpPages.cpp" line="+11"/>
        <source>    一个让脚色随着按键的音乐翩翩起舞的模拟电子琴，能够模拟近百种乐器、合成人声的各种音色的豪华音乐软件。
    1、壁画式的艺术操作界面，音乐键盘的完整按键定位，100余种乐器和音色的中文选择，窗口中舞蹈家随键起舞，按键连续的简谱提示与全音、伴音之间的简谱控制，使得任何完全不懂得钢琴键位的用户也可以随心所欲地弹奏。
    常用乐器的图形化选择，音调与音量方便控制，多种鼓点、标准和弦伴奏功能，更为丰富的脚色选择。
    录制演奏者弹奏的乐曲、存储、列表选择、播放、简谱鼠标弹奏、独立的单曲文件格式，以及背景仿吉他音乐和弦与速度控制等多种功能。十余种可选择的脚色场景，为整个软件增色不少。
    2、多声道曲目编制器，可以随心所欲地编制您所喜爱的乐曲，每个声道可同时发声，速度随意调整，并具有音符乐器探测功能，编辑功能完整而实用。随时将您所编制的乐曲存盘。操作方便，任何不懂乐理知识的用户都可使用。
    3、鼓点编制器，满足喜爱打击乐的音乐爱好者。16个声道中的每一个都可以任意选择一种打击乐器，编好的鼓点可以循环播放，节奏随心变化，随时将您所编制的鼓点存盘。
    4、多声道电子琴，充分利用电脑所有的键位，采用多声道控制技术，最多可以达到八个键位同时按下并发声，全中文弹出式菜单乐器选择，模拟128种标准音色。
    5、全音键盘乐器，符合国人简谱弹奏的习惯，在多声道电子琴的基础上按照简谱键盘布局定位，大小键盘同时发声，便于主旋律与伴奏的同时进行以及双人同时弹奏。另外，也可以鼠标键盘同时操作。
    整个软件精美而华丽，必将成为音乐爱好者们喜爱的软件。</source>
        <translation>    A deluxe music program: a simulated keyboard whose characters dance to the music of your keys, with the sounds of nearly a hundred instruments and synthesized voices.
    1. An artistic, mural-style interface with the complete key layout of a music keyboard, more than 100 instruments and sounds to choose from by name, a dancer in the window who moves with every key, continuous jianpu (numbered notation) hints for the keys and jianpu control of whole notes and accompaniment: anyone who has never learnt the piano keys can play as they please.
    Common instruments are chosen by picture, key and volume are easy to control, there are many drum beats and standard chord accompaniments, and more characters to choose from.
    Record the songs you play, save them, choose them from a list and play them back, play the jianpu with the mouse, keep each song in its own file, and add guitar-like background chords with tempo control. More than ten characters and scenes to choose from add a lot of colour to the whole program.
    2. A multi-track note editor to write the songs you love just as you please: every track sounds at the same time, the tempo can be set freely, the instrument of any note can be looked up, and the editing tools are complete and practical. Save your songs at any time. It is easy to use, even for users who know no music theory.
    3. A drum machine for music lovers who enjoy percussion. Each of its 16 tracks can take any percussion instrument; the finished beats play in a loop, the rhythm changes as you like, and you can save your beats at any time.
    4. A multi-voice rhythm piano that makes use of every key on the computer keyboard: with multi-voice control up to eight keys can be held down and sound at once; choose instruments from pop-up menus; 128 standard sounds.
    5. A scale keyboard that follows the way jianpu is played: built on the rhythm piano, its keys are laid out like a jianpu keyboard, and the main and numeric keyboards sound at the same time, so melody and accompaniment can be played together, or by two players at once. Mouse and keyboard can also be used together.
    The whole program is beautiful and rich, and sure to become a favourite of music lovers.</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>    录音基本操作：1、点击“录制”按钮式软件进入乐曲录制状态。2、进行弹奏。此时可用键盘或鼠标任意弹奏。3、弹奏后，点击“停止”按钮结束录制。4、点击“播放”按钮对您演奏的乐曲进行回放，如果您觉得效果不能令人满意，可重新录制，满意后双击文件名称输入框输入乐曲的名称，然后点击“存盘”按钮保存录音文件并存盘。
    关于软件的系统支持，目前支持Linux桌面系统（Debian 12及其后的版本）。同时，为了能扩大版面，增加更多的功能，将不再支持800*600的分辨率。</source>
        <translation>    Recording basics: 1. Click the &quot;Record&quot; button to start recording a song. 2. Play, with the keyboard or the mouse as you like. 3. When you have finished, click &quot;Stop&quot; to end the recording. 4. Click &quot;Play&quot; to hear your performance again. If you are not happy with it, record it again; when you are, double-click the name box, type a name for the song, then click &quot;Save&quot; to store the recording.
    System support: the program runs on Linux desktops (Debian 12 and later). To make room for a larger layout and more features, a screen resolution of 800×600 is no longer supported.</translation>
    </message>
</context>
<context>
    <name>InstrumentCatalogue</name>
    <message>
        <location filename="../src/sound/InstrumentCatalogue.cpp" line="+14"/>
        <source>大钢琴（声学钢琴）</source>
        <translation>Acoustic Grand Piano</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>明亮的钢琴</source>
        <translation>Bright Acoustic Piano</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>电钢琴</source>
        <translation>Electric Grand Piano</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>酒吧钢琴</source>
        <translation>Honky-tonk Piano</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>柔和的电钢琴</source>
        <translation>Electric Piano 1</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>加合唱效果的电钢琴</source>
        <translation>Electric Piano 2</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>羽管键琴（拨弦古钢琴）</source>
        <translation>Harpsichord</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>科拉维科特琴（击弦古钢琴）</source>
        <translation>Clavi</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>钢片琴</source>
        <translation>Celesta</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>钟琴</source>
        <translation>Glockenspiel</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>八音盒</source>
        <translation>Music Box</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>颤音琴</source>
        <translation>Vibraphone</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>马林巴</source>
        <translation>Marimba</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>木琴</source>
        <translation>Xylophone</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>管钟</source>
        <translation>Tubular Bells</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>大扬琴</source>
        <translation>Dulcimer</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>击杆风琴</source>
        <translation>Drawbar Organ</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>打击式风琴</source>
        <translation>Percussive Organ</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>摇滚风琴</source>
        <translation>Rock Organ</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>教堂风琴</source>
        <translation>Church Organ</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>簧管风琴</source>
        <translation>Reed Organ</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>手风琴</source>
        <translation>Accordion</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>口琴</source>
        <translation>Harmonica</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>探戈手风琴</source>
        <translation>Tango Accordion</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>尼龙弦吉他</source>
        <translation>Acoustic Guitar (nylon)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>钢弦吉他</source>
        <translation>Acoustic Guitar (steel)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>爵士电吉他</source>
        <translation>Electric Guitar (jazz)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>清音电吉他</source>
        <translation>Electric Guitar (clean)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>闷音电吉他</source>
        <translation>Electric Guitar (muted)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>加驱动效果的电吉他</source>
        <translation>Overdriven Guitar</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>加失真效果的电吉他</source>
        <translation>Distortion Guitar</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>吉他和音</source>
        <translation>Guitar harmonics</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>大贝司（声学贝司）</source>
        <translation>Acoustic Bass</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>电贝司（指弹）</source>
        <translation>Electric Bass (finger)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>电贝司（拨片）</source>
        <translation>Electric Bass (pick)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>无品贝司</source>
        <translation>Fretless Bass</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>掌击Bass 1</source>
        <translation>Slap Bass 1</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>掌击Bass 2</source>
        <translation>Slap Bass 2</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>电子合成Bass 1</source>
        <translation>Synth Bass 1</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>电子合成Bass 2</source>
        <translation>Synth Bass 2</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>小提琴</source>
        <translation>Violin</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>中提琴</source>
        <translation>Viola</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>大提琴</source>
        <translation>Cello</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>低音大提琴</source>
        <translation>Contrabass</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>弦乐群颤音音色</source>
        <translation>Tremolo Strings</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>弦乐群拨弦音色</source>
        <translation>Pizzicato Strings</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>竖琴</source>
        <translation>Orchestral Harp</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>定音鼓</source>
        <translation>Timpani</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>弦乐合奏音色1</source>
        <translation>String Ensemble 1</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>弦乐合奏音色2</source>
        <translation>String Ensemble 2</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>合成弦乐合奏音色1</source>
        <translation>SynthStrings 1</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>合成弦乐合奏音色2</source>
        <translation>SynthStrings 2</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>人声合唱“啊”</source>
        <translation>Choir Aahs</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>人声“嘟”</source>
        <translation>Voice Oohs</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>合成人声</source>
        <translation>Synth Voice</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>管弦乐敲击齐奏</source>
        <translation>Orchestra Hit</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>小号</source>
        <translation>Trumpet</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>长号</source>
        <translation>Trombone</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>大号</source>
        <translation>Tuba</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>加弱音器小号</source>
        <translation>Muted Trumpet</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>法国号（圆号）</source>
        <translation>French Horn</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>铜管组（铜管乐器合奏音色）</source>
        <translation>Brass Section</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>合成铜管音色1</source>
        <translation>SynthBrass 1</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>合成铜管音色2</source>
        <translation>SynthBrass 2</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>高音萨克斯风</source>
        <translation>Soprano Sax</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>中音萨克斯风</source>
        <translation>Alto Sax</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>次中音萨克斯风</source>
        <translation>Tenor Sax</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>低音萨克斯风</source>
        <translation>Baritone Sax</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>双簧管</source>
        <translation>Oboe</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>英国管</source>
        <translation>English Horn</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>巴松（大管）</source>
        <translation>Bassoon</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>单簧管（黑管）</source>
        <translation>Clarinet</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>短笛</source>
        <translation>Piccolo</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>长笛</source>
        <translation>Flute</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>竖笛</source>
        <translation>Recorder</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>排箫</source>
        <translation>Pan Flute</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Bottle Blow</source>
        <translation>Blown Bottle</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>日本尺八</source>
        <translation>Shakuhachi</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>口哨声</source>
        <translation>Whistle</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>奥卡雷那</source>
        <translation>Ocarina</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>合成主音1（方波）</source>
        <translation>Lead 1 (square)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>合成主音2（锯齿波）</source>
        <translation>Lead 2 (sawtooth)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>合成主音3</source>
        <translation>Lead 3 (calliope)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>合成主音4</source>
        <translation>Lead 4 (chiff)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>合成主音5</source>
        <translation>Lead 5 (charang)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>合成主音6（人声）</source>
        <translation>Lead 6 (voice)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>合成主音7（平行五度）</source>
        <translation>Lead 7 (fifths)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>合成主音8（贝司加主音）</source>
        <translation>Lead 8 (bass + lead)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>合成音色1（新世纪）</source>
        <translation>Pad 1 (new age)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>合成音色2 （温暖）</source>
        <translation>Pad 2 (warm)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>合成音色3</source>
        <translation>Pad 3 (polysynth)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>合成音色4 （合唱）</source>
        <translation>Pad 4 (choir)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>合成音色5</source>
        <translation>Pad 5 (bowed)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>合成音色6 （金属声）</source>
        <translation>Pad 6 (metallic)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>合成音色7 （光环）</source>
        <translation>Pad 7 (halo)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>合成音色8</source>
        <translation>Pad 8 (sweep)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>合成效果 1 雨声</source>
        <translation>FX 1 (rain)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>合成效果 2 音轨</source>
        <translation>FX 2 (soundtrack)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>合成效果 3 水晶</source>
        <translation>FX 3 (crystal)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>合成效果 4 大气</source>
        <translation>FX 4 (atmosphere)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>合成效果 5 明亮</source>
        <translation>FX 5 (brightness)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>合成效果 6 鬼怪</source>
        <translation>FX 6 (goblins)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>合成效果 7 回声</source>
        <translation>FX 7 (echoes)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>合成效果 8 科幻</source>
        <translation>FX 8 (sci-fi)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>西塔尔（印度）</source>
        <translation>Sitar</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>班卓琴（美洲）</source>
        <translation>Banjo</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>三昧线（日本）</source>
        <translation>Shamisen</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>十三弦筝（日本）</source>
        <translation>Koto</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>卡林巴</source>
        <translation>Kalimba</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>风笛</source>
        <translation>Bag pipe</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>民族提琴</source>
        <translation>Fiddle</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>山奈</source>
        <translation>Shanai</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>叮当铃</source>
        <translation>Tinkle Bell</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Agogo</source>
        <translation>Agogo</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>钢鼓</source>
        <translation>Steel Drums</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>木鱼</source>
        <translation>Woodblock</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>太鼓</source>
        <translation>Taiko Drum</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>通通鼓</source>
        <translation>Melodic Tom</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>合成鼓</source>
        <translation>Synth Drum</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>铜钹</source>
        <translation>Reverse Cymbal</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>吉他换把杂音</source>
        <translation>Guitar Fret Noise</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>呼吸声</source>
        <translation>Breath Noise</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>海浪声</source>
        <translation>Seashore</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>鸟鸣</source>
        <translation>Bird Tweet</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>电话铃</source>
        <translation>Telephone Ring</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>直升机</source>
        <translation>Helicopter</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>鼓掌声</source>
        <translation>Applause</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>枪声</source>
        <translation>Gunshot</translation>
    </message>
    <message>
        <location line="+185"/>
        <source>钢琴</source>
        <translation>Piano</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>半音阶打击乐器</source>
        <translation>Chromatic Percussion</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>风琴</source>
        <translation>Organ</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>吉他</source>
        <translation>Guitar</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>贝司</source>
        <translation>Bass</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>弦乐</source>
        <translation>Strings</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>合奏与合唱</source>
        <translation>Ensemble</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>铜管乐器</source>
        <translation>Brass</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>簧管乐器</source>
        <translation>Reed</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>笛类</source>
        <translation>Pipe</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>合成主音</source>
        <translation>Synth Lead</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>合成背景音</source>
        <translation>Synth Pad</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>合成效果</source>
        <translation>Synth Effects</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>民族乐器</source>
        <translation>Ethnic</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>打击乐器</source>
        <translation>Percussive</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>音响效果</source>
        <translation>Sound Effects</translation>
    </message>
</context>
<context>
    <name>JianpuArt</name>
    <message>
        <location filename="../src/noteeditor/window/JianpuArt.cpp" line="+126"/>
        <source>这首乐曲还没有音符</source>
        <translation>This song has no notes yet</translation>
    </message>
    <message>
        <location line="+32"/>
        <source>第 %1 页 / 共 %2 页</source>
        <translation>Page %1 of %2</translation>
    </message>
    <message>
        <location line="+166"/>
        <source>音轨%1</source>
        <translation>Tr. %1</translation>
    </message>
</context>
<context>
    <name>JianpuExport</name>
    <message>
        <location filename="../src/noteeditor/window/JianpuExport.cpp" line="+50"/>
        <source>无法写入文件“%1”。</source>
        <translation>Cannot write the file &quot;%1&quot;.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>无法写入文件“%1”：%2。</source>
        <translation>Cannot write the file &quot;%1&quot;: %2.</translation>
    </message>
    <message>
        <location line="+92"/>
        <source>不能导出为“%1”：请用 .pdf、.svg 或 .png 结尾的文件名。</source>
        <translation>Cannot export as &quot;%1&quot;: please use a file name ending in .pdf, .svg or .png.</translation>
    </message>
    <message>
        <location line="+99"/>
        <source>它没有可以写成简谱的声部（鼓声部不写进简谱）：简谱来自乐曲（.did）、MIDI 文件或 MusicXML 乐谱</source>
        <translation>It has no part a jianpu sheet can show (drum parts are left out): a sheet is made from a song (.did), a MIDI file or a MusicXML score</translation>
    </message>
</context>
<context>
    <name>JianpuSheet</name>
    <message>
        <location filename="../src/noteeditor/JianpuSheet.cpp" line="+252"/>
        <source>新的音乐文件</source>
        <translation>New Music File</translation>
    </message>
</context>
<context>
    <name>JianpuText</name>
    <message>
        <location filename="../src/score/JianpuText.cpp" line="+155"/>
        <source>音色“%1”无效，应为0到127</source>
        <translation>Instrument &quot;%1&quot; is not valid: 0 to 127</translation>
    </message>
    <message>
        <location line="+48"/>
        <source>声部太多，最多%1个</source>
        <translation>Too many parts: at most %1</translation>
    </message>
    <message>
        <location line="+40"/>
        <location line="+429"/>
        <source>连音组缺少“]”</source>
        <translation>The tuplet lacks its &quot;]&quot;</translation>
    </message>
    <message>
        <location line="-414"/>
        <source>弱起小节应为%1拍，这里是%2拍</source>
        <translation>The pickup bar should have %1 beats, this one has %2</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>这一小节只有%1拍，应为%2拍</source>
        <translation>This bar has only %1 beats, it needs %2</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>这一小节有%1拍，超过了%2拍</source>
        <translation>This bar has %1 beats, more than %2</translation>
    </message>
    <message>
        <location line="+36"/>
        <source>“A{ }”里只有一个结尾，应以“|”分开</source>
        <translation>&quot;A{ }&quot; has only one ending: part them with &quot;|&quot;</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>“}”前面没有“R{”或“A{”</source>
        <translation>No &quot;R{&quot; or &quot;A{&quot; before &quot;}&quot;</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>“A{”应紧跟在“R{ … }”后面</source>
        <translation>&quot;A{&quot; must follow &quot;R{ … }&quot;</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>“R{”里不能再套“R{”</source>
        <translation>No &quot;R{&quot; inside another</translation>
    </message>
    <message>
        <location line="+22"/>
        <source>第%1结尾应紧跟在反复记号后面，写作“:|%1.”</source>
        <translation>Ending %1 must follow a repeat: write &quot;:|%1.&quot;</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>第1结尾应写作“|1.”，且前面的结尾已经结束</source>
        <translation>Ending 1 is written &quot;|1.&quot;, after the endings before it have ended</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>第%1结尾前面没有第%2结尾</source>
        <translation>Ending %1 has no ending %2 before it</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>“:|”后面缺少下一个结尾，应写作“:|%1.”</source>
        <translation>The next ending is missing after &quot;:|&quot;: write &quot;:|%1.&quot;</translation>
    </message>
    <message>
        <location line="+14"/>
        <source>第1结尾后面缺少“:|2.”</source>
        <translation>Ending 1 lacks its &quot;:|2.&quot;</translation>
    </message>
    <message>
        <location line="+17"/>
        <source>“~”后面应是音符</source>
        <translation>A note must follow &quot;~&quot;</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>“-”前面没有音符</source>
        <translation>No note before &quot;-&quot;</translation>
    </message>
    <message>
        <location line="+14"/>
        <source>“~”前面没有音符</source>
        <translation>No note before &quot;~&quot;</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>连音组里不能再套连音组</source>
        <translation>A tuplet cannot hold another tuplet</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>“]”前面没有连音组的开头</source>
        <translation>&quot;]&quot; has no tuplet opening before it</translation>
    </message>
    <message>
        <location line="+17"/>
        <source>拍号“%1”无效</source>
        <translation>Time signature &quot;%1&quot; is not valid</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>拍号应写在小节开头</source>
        <translation>A time signature belongs at the start of a bar</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>弱起只能写在开头，且短于一小节</source>
        <translation>A pickup goes only at the start and is shorter than a bar</translation>
    </message>
    <message>
        <location line="+26"/>
        <source>速度“%1”无效</source>
        <translation>Tempo &quot;%1&quot; is not valid</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>调号“%1”无效</source>
        <translation>Key &quot;%1&quot; is not valid</translation>
    </message>
    <message>
        <location line="+18"/>
        <source>无法识别“%1”</source>
        <translation>Cannot read &quot;%1&quot;</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>休止符“0”不能带升降号或高低点</source>
        <translation>The rest &quot;0&quot; takes no sharp, flat or octave dot</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>附点太多：“%1”</source>
        <translation>Too many dots: &quot;%1&quot;</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>和弦“%1”里不能有休止符“0”</source>
        <translation>The chord &quot;%1&quot; cannot hold a rest &quot;0&quot;</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>和弦“%1”的升降号应写在音级前面</source>
        <translation>In the chord &quot;%1&quot; a sharp or flat goes before its degree</translation>
    </message>
    <message>
        <location line="+18"/>
        <source>“%1”超出了音域</source>
        <translation>&quot;%1&quot; is out of range</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>和弦“%1”里有两个相同的音</source>
        <translation>The chord &quot;%1&quot; has the same note twice</translation>
    </message>
    <message>
        <location line="+26"/>
        <source>“~”两边的音高不同，没有连起来</source>
        <translation>The notes either side of &quot;~&quot; differ in pitch and were not tied</translation>
    </message>
    <message>
        <location line="+91"/>
        <source>歌词比音符多：从“%1”起没有音符</source>
        <translation>More syllables than notes: none from &quot;%1&quot; on</translation>
    </message>
    <message>
        <location line="+20"/>
        <source>“%1”缺少“}”</source>
        <translation>&quot;%1&quot; lacks its &quot;}&quot;</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>“~”后面没有音符</source>
        <translation>No note after &quot;~&quot;</translation>
    </message>
    <message>
        <location line="+60"/>
        <source>第%1行第%2列：%3</source>
        <translation>Line %1, column %2: %3</translation>
    </message>
</context>
<context>
    <name>JianpuTextDocument</name>
    <message>
        <location filename="../src/noteeditor/JianpuTextDocument.cpp" line="+17"/>
        <source>title=新的简谱</source>
        <translation>title=New Tune</translation>
    </message>
    <message>
        <location line="+33"/>
        <source>保存简谱</source>
        <translation>Save Jianpu</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>打开简谱</source>
        <translation>Open Jianpu</translation>
    </message>
    <message>
        <location line="+55"/>
        <source>文件太大</source>
        <translation>The file is too large</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>这不是 UTF-8 文本</source>
        <translation>This is not UTF-8 text</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>无法打开简谱文件 %1：
%2</source>
        <translation>Cannot open the jianpu file %1:
%2</translation>
    </message>
    <message>
        <location line="+17"/>
        <location line="+37"/>
        <source>无法保存简谱文件 %1：
%2
原来的文件没有改变。</source>
        <translation>Cannot save the jianpu file %1:
%2
The old file is unchanged.</translation>
    </message>
    <message>
        <location line="-10"/>
        <source>导出简谱文本</source>
        <translation>Export Jianpu Text</translation>
    </message>
    <message>
        <location filename="../src/noteeditor/JianpuTextDocument.h" line="+22"/>
        <source>简谱文本</source>
        <translation>Jianpu Text</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>新的简谱</source>
        <translation>New Tune</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>是否保存对当前简谱的修改？</source>
        <translation>Save the changes to this tune?</translation>
    </message>
</context>
<context>
    <name>JianpuWindow</name>
    <message>
        <location filename="../src/noteeditor/window/JianpuWindow.cpp" line="+248"/>
        <source>全部声部</source>
        <translation>All parts</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>声部 %1</source>
        <translation>Part %1</translation>
    </message>
</context>
<context>
    <name>KeyMap</name>
    <message>
        <location filename="../src/stage/KeyMap.cpp" line="+22"/>
        <source>上</source>
        <translation>↑</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>左</source>
        <translation>←</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>下</source>
        <translation>↓</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>右</source>
        <translation>→</translation>
    </message>
    <message>
        <location line="+30"/>
        <source>回车</source>
        <translation>Enter</translation>
    </message>
</context>
<context>
    <name>MidiFile</name>
    <message>
        <location filename="../src/sound/MidiFile.cpp" line="+95"/>
        <source>每步 %1 毫秒超出 MIDI 文件能表示的范围</source>
        <translation>%1 ms per step is beyond what a MIDI file can express</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>有消息在乐曲开始之前</source>
        <translation>A message comes before the start of the song</translation>
    </message>
    <message>
        <location line="+26"/>
        <location line="+10"/>
        <location line="+3"/>
        <source>乐曲太长，MIDI 文件表示不了</source>
        <translation>The song is too long for a MIDI file</translation>
    </message>
    <message>
        <location line="+96"/>
        <source>MIDI 文件第 %1 个音轨已损坏（%2）</source>
        <translation>Track %1 of the MIDI file is damaged (%2)</translation>
    </message>
    <message>
        <location line="+6"/>
        <location line="+6"/>
        <source>音轨在结尾标记之前中断</source>
        <translation>the track breaks off before its end marker</translation>
    </message>
    <message>
        <location line="-3"/>
        <source>时间超出范围</source>
        <translation>a time is out of range</translation>
    </message>
    <message>
        <location line="+8"/>
        <location line="+3"/>
        <source>元事件不完整</source>
        <translation>an incomplete meta event</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>速度事件太短</source>
        <translation>a tempo event is too short</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>系统专用消息不完整</source>
        <translation>an incomplete system exclusive message</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>数据字节前没有状态字节</source>
        <translation>a data byte without a status byte</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>音轨里有不属于文件的系统消息</source>
        <translation>a system message that does not belong in a file</translation>
    </message>
    <message>
        <location line="+2"/>
        <location line="+5"/>
        <source>消息不完整</source>
        <translation>an incomplete message</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>数据字节超出范围</source>
        <translation>a data byte is out of range</translation>
    </message>
    <message>
        <location line="+20"/>
        <source>文件太大，不像 MIDI 文件</source>
        <translation>The file is too large to be a MIDI file</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>这不是 MIDI 文件</source>
        <translation>This is not a MIDI file</translation>
    </message>
    <message>
        <location line="+4"/>
        <location line="+5"/>
        <source>MIDI 文件的文件头已损坏</source>
        <translation>The MIDI file header is damaged</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>MIDI 文件的时间单位已损坏</source>
        <translation>The MIDI file&apos;s time division is damaged</translation>
    </message>
    <message>
        <location line="+8"/>
        <location line="+4"/>
        <source>MIDI 文件不完整（在第 %1 字节处中断）</source>
        <translation>The MIDI file is incomplete (it breaks off at byte %1)</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>MIDI 文件声明了 %1 个音轨，实有 %2 个</source>
        <translation>The MIDI file declares %1 tracks but holds %2</translation>
    </message>
</context>
<context>
    <name>MidiImport</name>
    <message>
        <location filename="../src/noteeditor/MidiImport.cpp" line="+24"/>
        <location line="+9"/>
        <source>文件太大，不像乐曲文件</source>
        <translation>The file is too large to be a song file</translation>
    </message>
    <message>
        <location line="+15"/>
        <source>这个 MIDI 文件里没有音符</source>
        <translation>This MIDI file contains no notes</translation>
    </message>
    <message>
        <source>%1 个超出第 %2 列的音符</source>
        <translation type="vanished">%1 notes beyond column %2</translation>
    </message>
    <message>
        <source>第八个以后的 %1 个声道（%2 个音符）</source>
        <translation type="vanished">%1 channels after the eighth (%2 notes)</translation>
    </message>
    <message>
        <source>%1 个与后一个音符重叠的音符（已截短或舍去）</source>
        <translation type="vanished">%1 notes overlapping the next note (shortened or dropped)</translation>
    </message>
    <message>
        <source>导入时舍去了%1。</source>
        <translation type="vanished">Left out on import: %1.</translation>
    </message>
    <message>
        <source>、</source>
        <translation type="vanished">, </translation>
    </message>
    <message>
        <source>文件太大，不像 MIDI 文件</source>
        <translation type="vanished">The file is too large to be a MIDI file</translation>
    </message>
</context>
<context>
    <name>NoteCommands</name>
    <message>
        <location filename="../src/noteeditor/NoteCommands.cpp" line="+34"/>
        <source>绘制音符</source>
        <translation>Draw Notes</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>删除音符</source>
        <translation>Delete Notes</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>剪切</source>
        <translation>Cut</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>粘贴 (覆盖)</source>
        <translation>Paste (Overwrite)</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>粘贴 (插入)</source>
        <translation>Paste (Insert)</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>插入空格</source>
        <translation>Insert Space</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>向上移动</source>
        <translation>Move Up</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>向下移动</source>
        <translation>Move Down</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>更换乐器</source>
        <translation>Change Instrument</translation>
    </message>
</context>
<context>
    <name>NoteDocument</name>
    <message>
        <location filename="../src/noteeditor/NoteDocument.cpp" line="+74"/>
        <source>打开文件</source>
        <translation>Open File</translation>
    </message>
    <message>
        <location line="+57"/>
        <source>无法打开音乐文件 %1：
%2</source>
        <translation>Cannot open the music file %1:
%2</translation>
    </message>
    <message>
        <location line="+26"/>
        <source>导入 MIDI 文件</source>
        <translation>Import MIDI File</translation>
    </message>
    <message>
        <location line="+24"/>
        <source>无法导入 MIDI 文件 %1：
%2
当前乐曲没有改变。</source>
        <translation>Cannot import the MIDI file %1:
%2
The current song has not changed.</translation>
    </message>
    <message>
        <location line="+23"/>
        <source>
要在鼓点编辑器里打开它吗？</source>
        <translation>
Open it in the drum machine?</translation>
    </message>
    <message>
        <location line="+27"/>
        <source>无法保存音乐文件 %1：
%2
原来的文件没有改变。</source>
        <translation>Cannot save the music file %1:
%2
The original file has not changed.</translation>
    </message>
    <message>
        <location filename="../src/noteeditor/NoteDocument.h" line="+31"/>
        <source>Velorin多声道乐曲编辑器</source>
        <translation>Velorin Note Editor</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Velorin新的音乐文件</source>
        <translation>Velorin New Music File</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>是否建立一个新的音乐文档？</source>
        <translation>Create a new music file?</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>是否保存对当前乐曲的修改？</source>
        <translation>Save the changes to the current song?</translation>
    </message>
</context>
<context>
    <name>NotePlayback</name>
    <message>
        <location filename="../src/noteeditor/NotePlayback.cpp" line="+47"/>
        <source>设备 %1</source>
        <translation>Device %1</translation>
    </message>
    <message>
        <location filename="../src/noteeditor/NotePlayback.h" line="+64"/>
        <source>Couldn&apos;t open midi out, rc = </source>
        <translation>Couldn&apos;t open midi out, rc = </translation>
    </message>
</context>
<context>
    <name>PerformanceLibrary</name>
    <message>
        <location filename="../src/stage/PerformanceLibrary.cpp" line="+227"/>
        <source>文件有 %1 字节，超过了上限 %2 字节，不像是演奏库的文件，没有读取</source>
        <translation>The file has %1 bytes, more than the limit of %2 bytes; it does not look like a performance library file and was not read</translation>
    </message>
    <message>
        <location line="+17"/>
        <source>演奏列表文件“%1”无法读取</source>
        <translation>The performance list file &quot;%1&quot; cannot be read</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>无法读取演奏列表文件“%1”：%2。</source>
        <translation>Cannot read the performance list file &quot;%1&quot;: %2.</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>其中有 %1 个名称，超过了上限 %2 个</source>
        <translation>holds %1 names, more than the limit of %2</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>其中有一行长达 %1 字节，不可能是演奏的名称</source>
        <translation>has a line %1 bytes long, too long to be a performance name</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>演奏列表文件“%1”没有读取</source>
        <translation>The performance list file &quot;%1&quot; was not read</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>演奏列表文件“%1”%2，没有读取。文件保持原样；演奏暂时不能存盘或删除。</source>
        <translation>The performance list file &quot;%1&quot; %2, so it was not read. The file is left as it is; performances cannot be saved or deleted for now.</translation>
    </message>
    <message>
        <location line="+36"/>
        <source>”、“</source>
        <translation>&quot;, &quot;</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>”等 %1 个</source>
        <translation>&quot; and others, %1 in all</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>”</source>
        <translation>&quot;</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>上次存盘没有做完，演奏“%1没有列在演奏库里，也无法补进演奏列表文件“%2”：%3</source>
        <translation>The last save did not finish: &quot;%1 could not be listed in the performance library or added back to the performance list file &quot;%2&quot;: %3</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>上次存盘没有做完：演奏“%1已重新列入演奏库。</source>
        <translation>The last save did not finish; put back into the performance library: &quot;%1.</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>无法创建演奏库文件夹“%1”，演奏将无法存盘。</source>
        <translation>Cannot create the performance library folder &quot;%1&quot;; performances cannot be saved.</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>无法创建演奏列表文件“%1”：%2</source>
        <translation>Cannot create the performance list file &quot;%1&quot;: %2</translation>
    </message>
    <message>
        <location line="+21"/>
        <source>名称中不能含有“/”、“\”或“..”，请换一个名称。</source>
        <translation>A name cannot contain &quot;/&quot;, &quot;\&quot; or &quot;..&quot;; please choose another name.</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>名称中不能含有控制字符或不能用作文件名的字符，请换一个名称。</source>
        <translation>A name cannot contain control characters or characters that cannot be used in a file name; please choose another name.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>名称太长，不能用作文件名，请缩短后再存盘。</source>
        <translation>The name is too long to be used as a file name; please shorten it and save again.</translation>
    </message>
    <message>
        <location line="+19"/>
        <source>无法创建演奏库文件夹“%1”，演奏没有存盘。</source>
        <translation>Cannot create the performance library folder &quot;%1&quot;; the performance was not saved.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>%1，演奏没有存盘。</source>
        <translation>%1; the performance was not saved.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>演奏库已有 %1 个演奏，不能再多了；请先删除一些，演奏没有存盘。</source>
        <translation>The performance library already holds %1 performances, the most it can hold; please delete some first. The performance was not saved.</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>无法读取演奏文件“%1”：%2，演奏没有存盘。</source>
        <translation>Cannot read the performance file &quot;%1&quot;: %2; the performance was not saved.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>无法读取演奏列表文件“%1”：%2，演奏没有存盘。</source>
        <translation>Cannot read the performance list file &quot;%1&quot;: %2; the performance was not saved.</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>演奏文件或演奏列表会超过 %1 字节的上限，演奏没有存盘。</source>
        <translation>The performance file or the performance list would exceed the limit of %1 bytes; the performance was not saved.</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>无法写入演奏文件“%1”：%2，演奏没有存盘。</source>
        <translation>Cannot write the performance file &quot;%1&quot;: %2; the performance was not saved.</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>无法写入演奏列表文件“%1”：%2，演奏没有存盘。</source>
        <translation>Cannot write the performance list file &quot;%1&quot;: %2; the performance was not saved.</translation>
    </message>
    <message>
        <location line="+14"/>
        <source>演奏名称“%1”不能用作文件名，无法读取。</source>
        <translation>The performance name &quot;%1&quot; cannot be used as a file name and cannot be read.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>找不到演奏“%1”的文件“%2”，它可能已被删除或移走。</source>
        <translation>The file &quot;%2&quot; of the performance &quot;%1&quot; was not found; it may have been deleted or moved.</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>无法读取演奏文件“%1”：%2。</source>
        <translation>Cannot read the performance file &quot;%1&quot;: %2.</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>%1，没有删除。</source>
        <translation>%1; nothing was deleted.</translation>
    </message>
    <message>
        <location line="+40"/>
        <source>无法改写演奏列表文件“%1”：%2，没有删除。</source>
        <translation>Cannot rewrite the performance list file &quot;%1&quot;: %2; nothing was deleted.</translation>
    </message>
</context>
<context>
    <name>PianoKeys</name>
    <message>
        <location filename="../src/piano/PianoKeys.cpp" line="+27"/>
        <source>上</source>
        <translation>↑</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>左</source>
        <translation>←</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>下</source>
        <translation>↓</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>右</source>
        <translation>→</translation>
    </message>
</context>
<context>
    <name>PianoMidi</name>
    <message>
        <location filename="../src/piano/PianoMidi.h" line="+53"/>
        <source>多声道电子琴</source>
        <translation>Rhythm Piano</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Open MIDI Out failed</source>
        <translation>Open MIDI Out failed</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Close MIDI Out failed</source>
        <translation>Close MIDI Out failed</translation>
    </message>
</context>
<context>
    <name>PlainFile</name>
    <message>
        <location filename="../src/core/NativeName.cpp" line="+189"/>
        <location filename="../src/core/PlainFile.cpp" line="+33"/>
        <source>这不是一个普通文件</source>
        <translation>This is not a regular file</translation>
    </message>
    <message>
        <location filename="../src/core/PlainFile.cpp" line="-7"/>
        <source>这是一个文件夹，不是普通文件</source>
        <translation>This is a folder, not a regular file</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>这是一个命名管道，不是普通文件</source>
        <translation>This is a named pipe, not a regular file</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>这是一个设备，不是普通文件</source>
        <translation>This is a device, not a regular file</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>这是一个套接字，不是普通文件</source>
        <translation>This is a socket, not a regular file</translation>
    </message>
</context>
<context>
    <name>PracticeRecords</name>
    <message>
        <location filename="../src/practice/PracticeRecords.cpp" line="+105"/>
        <source>练习成绩文件 %1 已损坏，没有读入；为了不覆盖它，这次的成绩不会保存。</source>
        <translation>The practice results file %1 is damaged and was not read; so as not to overwrite it, this session&apos;s results will not be saved.</translation>
    </message>
    <message>
        <location line="+36"/>
        <source>练习成绩文件 %1 读不出来（%2）；这次的成绩不会保存。</source>
        <translation>The practice results file %1 cannot be read (%2); this session&apos;s results will not be saved.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>练习成绩文件 %1 超过 4 MB，不像是本软件写的，没有读入；为了不覆盖它，这次的成绩不会保存。</source>
        <translation>The practice results file %1 is over 4 MB, not one this program writes, and was not read; so as not to overwrite it, this session&apos;s results will not be saved.</translation>
    </message>
    <message>
        <location line="+77"/>
        <source>只听不弹的一遍没有成绩。</source>
        <translation>A run only listened to gets no result.</translation>
    </message>
    <message>
        <location line="+14"/>
        <source>练习成绩没能保存到 %1（%2）。</source>
        <translation>The practice results could not be saved to %1 (%2).</translation>
    </message>
</context>
<context>
    <name>PulseOutput</name>
    <message>
        <location filename="../src/sound/PulseOutput.cpp" line="+102"/>
        <source>%1：%2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>%1：PulseAudio 服务没有回应</source>
        <translation>%1: the PulseAudio server does not answer</translation>
    </message>
    <message>
        <location line="+14"/>
        <location line="+9"/>
        <location line="+13"/>
        <source>无法启动 PulseAudio 连接</source>
        <translation>Cannot start a PulseAudio connection</translation>
    </message>
    <message>
        <location line="-7"/>
        <source>连接不上 PulseAudio 服务：%1</source>
        <translation>Cannot connect to the PulseAudio server: %1</translation>
    </message>
    <message>
        <location line="+15"/>
        <source>连接不上 PulseAudio 服务</source>
        <translation>Cannot connect to the PulseAudio server</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Velorin 内置合成器</source>
        <translation>Velorin Built-in Synthesizer</translation>
    </message>
    <message>
        <location line="+3"/>
        <location line="+22"/>
        <source>PulseAudio 不接受播放流：%1</source>
        <translation>PulseAudio does not accept the playback stream: %1</translation>
    </message>
    <message>
        <location line="-2"/>
        <source>PulseAudio 不接受播放流</source>
        <translation>PulseAudio does not accept the playback stream</translation>
    </message>
</context>
<context>
    <name>RealMidiSystem</name>
    <message>
        <location filename="../src/sound/RealMidiSystem.cpp" line="+22"/>
        <source>内置合成器 (GM)</source>
        <translation>Built-in Synthesizer (GM)</translation>
    </message>
    <message>
        <location line="+264"/>
        <source>没有错误。</source>
        <translation>No error.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>MIDI 输出发生了未知的错误。</source>
        <translation>An unknown error occurred on the MIDI output.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>所选的 MIDI 输出设备不存在，它可能已被拔出。</source>
        <translation>The chosen MIDI output device does not exist; it may have been unplugged.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>所选的 MIDI 输出设备正被别的程序占用。</source>
        <translation>The chosen MIDI output device is in use by another program.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>MIDI 输出设备没有打开，或已经关闭。</source>
        <translation>The MIDI output device is not open, or has been closed.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>内置合成器找不到可用的声音输出。</source>
        <translation>The built-in synthesizer found no working sound output.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>内置合成器无法载入音色库文件“%1”。</source>
        <translation>The built-in synthesizer cannot load the soundfont file &quot;%1&quot;.</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>外部 MIDI 端口无法打开或发送失败。</source>
        <translation>An external MIDI port cannot be opened, or sending to it failed.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>外部 MIDI 端口出错：%1</source>
        <translation>External MIDI port error: %1</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>没有可用的 MIDI 输出设备。</source>
        <translation>No MIDI output device is available.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>未知的 MIDI 错误（代码 %1）。</source>
        <translation>Unknown MIDI error (code %1).</translation>
    </message>
</context>
<context>
    <name>RhythmPiano</name>
    <message>
        <location filename="../src/piano/RhythmPiano.cpp" line="+32"/>
        <source>无法读取电子琴设置文件 %1：%2。
这次使用默认设置，关闭时也不保存。</source>
        <translation>Cannot read the rhythm piano settings file %1: %2.
Default settings are used this time and will not be saved on exit.</translation>
    </message>
    <message>
        <location line="+27"/>
        <source>无法保存电子琴设置文件 %1：%2。
原来的文件没有改变。</source>
        <translation>Cannot save the rhythm piano settings file %1: %2.
The original file has not changed.</translation>
    </message>
</context>
<context>
    <name>Score</name>
    <message>
        <location filename="../src/score/MidiScore.cpp" line="+260"/>
        <source>MIDI 文件里的音符超出了 %1 拍，不像一首乐曲</source>
        <translation>The notes in the MIDI file go beyond %1 beats; it does not look like a song</translation>
    </message>
    <message>
        <location line="+11"/>
        <location filename="../src/score/TimelineScore.cpp" line="+65"/>
        <location filename="../src/scorefiles/ActivityScores.cpp" line="+126"/>
        <source>鼓</source>
        <translation>Drums</translation>
    </message>
    <message>
        <location filename="../src/score/JianpuText.cpp" line="-34"/>
        <location filename="../src/score/MidiScore.cpp" line="+1"/>
        <location filename="../src/score/MusicXmlScore.cpp" line="+249"/>
        <location filename="../src/score/TimelineScore.cpp" line="+1"/>
        <source>声部 %1</source>
        <translation>Part %1</translation>
    </message>
    <message>
        <location filename="../src/score/MusicXmlScore.cpp" line="-143"/>
        <location line="+76"/>
        <source>MusicXML 文件已损坏（第 %1 行）</source>
        <translation>The MusicXML file is damaged (line %1)</translation>
    </message>
    <message>
        <location line="-74"/>
        <source>MusicXML 文件第 %1 行有误（%2）</source>
        <translation>Error on line %1 of the MusicXML file (%2)</translation>
    </message>
    <message>
        <location line="+43"/>
        <location line="+4"/>
        <source>这不是 MusicXML 乐谱</source>
        <translation>This is not a MusicXML score</translation>
    </message>
    <message>
        <location line="-2"/>
        <source>只能读取按声部（partwise）写的 MusicXML 乐谱</source>
        <translation>Only partwise MusicXML scores can be read</translation>
    </message>
    <message>
        <location line="+31"/>
        <source>乐谱里没有声部</source>
        <translation>The score has no parts</translation>
    </message>
    <message>
        <location line="+88"/>
        <source>小节太多</source>
        <translation>too many measures</translation>
    </message>
    <message>
        <location line="+20"/>
        <location line="+17"/>
        <location line="+55"/>
        <source>时值超出范围</source>
        <translation>a duration is out of range</translation>
    </message>
    <message>
        <location line="-70"/>
        <source>退回到了小节之前</source>
        <translation>a backup goes before the start of the measure</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>时值不是数字</source>
        <translation>a duration is not a number</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>时值之前没有 divisions</source>
        <translation>a duration before any divisions</translation>
    </message>
    <message>
        <location line="+74"/>
        <source>divisions 有误</source>
        <translation>invalid divisions</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>调号有误</source>
        <translation>invalid key signature</translation>
    </message>
    <message>
        <location line="+20"/>
        <location line="+6"/>
        <source>拍号有误</source>
        <translation>invalid time signature</translation>
    </message>
    <message>
        <location line="+77"/>
        <source>音名有误</source>
        <translation>invalid pitch step</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>变音有误</source>
        <translation>invalid alteration</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>八度有误</source>
        <translation>invalid octave</translation>
    </message>
    <message>
        <location line="+78"/>
        <source>音符没有时值</source>
        <translation>a note without a duration</translation>
    </message>
    <message>
        <location line="+22"/>
        <source>音符没有音高</source>
        <translation>a note without a pitch</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>音高超出范围</source>
        <translation>a pitch is out of range</translation>
    </message>
    <message>
        <location line="+169"/>
        <location line="+50"/>
        <source>文件太大，不像 MusicXML 乐谱</source>
        <translation>The file is too large to be a MusicXML score</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>无法读取压缩的 MusicXML 文件</source>
        <translation>Cannot read the compressed MusicXML file</translation>
    </message>
    <message>
        <location line="+5"/>
        <location line="+8"/>
        <location line="+22"/>
        <source>压缩的 MusicXML 文件已损坏</source>
        <translation>The compressed MusicXML file is damaged</translation>
    </message>
    <message>
        <location line="-3"/>
        <source>压缩的 MusicXML 文件里没有乐谱</source>
        <translation>The compressed MusicXML file contains no score</translation>
    </message>
    <message>
        <location filename="../src/scorefiles/ActivityScores.cpp" line="-56"/>
        <source>音轨 %1</source>
        <translation>Track %1</translation>
    </message>
    <message>
        <location line="+70"/>
        <source>旋律</source>
        <translation>Melody</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>乐谱文件 (*.mid *.midi *.musicxml *.xml *.mxl *.did *.bcf *.tnr)</source>
        <translation>Score Files (*.mid *.midi *.musicxml *.xml *.mxl *.did *.bcf *.tnr)</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>不认识这种文件（可以打开 .mid、.musicxml、.xml、.mxl、.did、.bcf、.tnr）</source>
        <translation>Unknown file type (can open .mid, .musicxml, .xml, .mxl, .did, .bcf, .tnr)</translation>
    </message>
    <message>
        <location line="+8"/>
        <location line="+5"/>
        <source>文件太大</source>
        <translation>The file is too large</translation>
    </message>
    <message>
        <location line="+27"/>
        <source>鼓点文件已损坏</source>
        <translation>The drum file is damaged</translation>
    </message>
</context>
<context>
    <name>ScoreImport</name>
    <message>
        <location filename="../src/noteeditor/ScoreImport.cpp" line="+59"/>
        <source>这个文件里没有音符</source>
        <translation>This file contains no notes</translation>
    </message>
    <message>
        <location line="+83"/>
        <source>%1 个超出第 %2 列的音符（乐曲从第 %3 小节起截断）</source>
        <translation>%1 notes beyond column %2 (the song is cut from bar %3)</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>%1 个同时发声、已无空闲音轨的音符</source>
        <translation>%1 notes sounding together with no track left free</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>%1 处速度变化（全曲按开头的速度 %2）</source>
        <translation>%1 tempo changes (the whole song keeps the opening tempo %2)</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>%1 个放不进鼓点编辑器的鼓点</source>
        <translation>%1 drum hits the drum machine cannot hold</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>导入时舍去了%1。</source>
        <translation>Left out on import: %1.</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>、</source>
        <translation>, </translation>
    </message>
    <message>
        <location line="+2"/>
        <source>从原文件导出的乐谱保留整首乐曲。</source>
        <translation>A sheet exported from the original file keeps the whole piece.</translation>
    </message>
    <message>
        <location line="+18"/>
        <source>鼓声部没能存为鼓点文件：%1</source>
        <translation>The drum part could not be saved as a drum file: %1</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>鼓声部（%1 个鼓点）已存为鼓点文件 %2，不在音轨中播放。</source>
        <translation>The drum part (%1 hits) was saved as the drum file %2 and does not play in the tracks.</translation>
    </message>
</context>
<context>
    <name>ScoreSheet</name>
    <message>
        <location filename="../src/noteeditor/ScoreSheet.cpp" line="+213"/>
        <source>这首乐曲没有可以写成简谱的声部</source>
        <translation>This piece has no part a jianpu sheet can show</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>这首乐曲只有 %1 个声部，没有第 %2 个</source>
        <translation>This piece has only %1 parts, no part %2</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>拍号 %1/%2 写不成小节</source>
        <translation>The time signature %1/%2 makes no bars</translation>
    </message>
    <message>
        <location line="+105"/>
        <source>声部%1</source>
        <translation>Part %1</translation>
    </message>
</context>
<context>
    <name>SheetDialogs</name>
    <message>
        <location filename="../src/noteeditor/window/SheetDialogs.cpp" line="+22"/>
        <source>打印简谱</source>
        <translation>Print Jianpu</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>导出简谱</source>
        <translation>Export Jianpu</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>PDF 文件 (*.pdf);;SVG 图片 (*.svg);;PNG 图片 (*.png)</source>
        <translation>PDF Files (*.pdf);;SVG Images (*.svg);;PNG Images (*.png)</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>简谱</source>
        <translation>jianpu sheet</translation>
    </message>
</context>
<context>
    <name>SnakeGame</name>
    <message>
        <location filename="../src/minigame/SnakeGame.cpp" line="+14"/>
        <source>游戏结束</source>
        <translation>Game Over</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>是否继续玩?</source>
        <translation>Play again?</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>钢琴</source>
        <translation>Piano</translation>
    </message>
    <message>
        <location line="+148"/>
        <source>已重新选取方块色彩</source>
        <translation>New colours</translation>
    </message>
</context>
<context>
    <name>SongListEditor</name>
    <message>
        <location filename="../src/drummachine/SongListEditor.cpp" line="+55"/>
        <source>添加乐段</source>
        <translation>Add Entry</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>替换乐段</source>
        <translation>Replace Entry</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>删除乐段</source>
        <translation>Delete Entry</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>循环播放</source>
        <translation>Loop Song</translation>
    </message>
    <message>
        <location filename="../src/drummachine/SongListEditor.h" line="+29"/>
        <source>Sorry, A maximum of 100 entries has been reached.</source>
        <translation>Sorry, A maximum of 100 entries has been reached.</translation>
    </message>
</context>
<context>
    <name>SoundNotice</name>
    <message>
        <location filename="../src/sound/SoundNotice.cpp" line="+18"/>
        <source>Velorin - 没有声音输出</source>
        <translation>Velorin - No Sound Output</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>内置合成器无法开始播放：这台电脑上没有可用的声音输出。

您可以：
• 启动桌面的声音服务（PulseAudio 或 PipeWire），然后重新启动本软件；
• 在启动窗口的“声音设置”里选择一个外部 MIDI 端口作为默认输出；
• 用 --audio-file 文件名.wav 启动本软件，把声音写进文件。

各音频驱动的原始错误见“详细信息”。</source>
        <translation>The built-in synthesizer cannot start playing: this computer has no working sound output.

You can:
• start the desktop sound service (PulseAudio or PipeWire), then start this program again;
• choose an external MIDI port as the default output in &quot;Sound Settings&quot; on the start window;
• start this program with --audio-file name.wav to write the sound to a file.

The original errors of each audio driver are under &quot;Details&quot;.</translation>
    </message>
</context>
<context>
    <name>SoundSetup</name>
    <message>
        <location filename="../src/launcher/SoundSetup.cpp" line="+33"/>
        <source>设备 %1</source>
        <translation>Device %1</translation>
    </message>
    <message>
        <location line="+46"/>
        <source>无</source>
        <translation>None</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>（未连接）</source>
        <translation> (not connected)</translation>
    </message>
    <message>
        <location line="+113"/>
        <source>声音输出尚未启动</source>
        <translation>Sound output has not started yet</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>%1 服务断开了，正在重新连接…</source>
        <translation>The %1 server disconnected; reconnecting…</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>%1（自动缓冲）</source>
        <translation>%1 (automatic buffer)</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>写入文件 %1</source>
        <translation>Writing to file %1</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>
当前延迟 %1 ms</source>
        <translation>
Current latency %1 ms</translation>
    </message>
    <message>
        <location line="+2"/>
        <source> · 本次欠载 %1 次</source>
        <translation> · %1 underruns this session</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>合成器的音频线程没有得到实时优先级，电脑忙时声音可能断续。
获得它：安装 jackd2，问到是否启用实时优先级时选“是”；再把自己加入 audio 组，然后重新登录：
    sudo apt install jackd2
    （已经装过的：sudo dpkg-reconfigure jackd2）
    sudo adduser $USER audio</source>
        <translation>The synthesizer&apos;s audio thread did not get realtime priority; the sound may break up when the computer is busy.
To get it: install jackd2 and answer &quot;Yes&quot; when asked whether to enable realtime priority; then add yourself to the audio group and log in again:
    sudo apt install jackd2
    (if it is already installed: sudo dpkg-reconfigure jackd2)
    sudo adduser $USER audio</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>正在加载音色库…</source>
        <translation>Loading soundfont…</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>就绪</source>
        <translation>Ready</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>没有声音输出：</source>
        <translation>No sound output: </translation>
    </message>
    <message>
        <location line="+4"/>
        <source>无法发声：</source>
        <translation>Cannot play sound: </translation>
    </message>
</context>
<context>
    <name>StageArt</name>
    <message>
        <location filename="../src/stage/window/StageArt.cpp" line="+31"/>
        <source>低音</source>
        <translation>Low</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>中低</source>
        <translation>Low+</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>中音</source>
        <translation>Mid</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>中高</source>
        <translation>Mid+</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>高音</source>
        <translation>High</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>超高</source>
        <translation>Top</translation>
    </message>
    <message>
        <location line="+76"/>
        <source>演奏舞台</source>
        <translation>Stage</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>音符</source>
        <translation>Notes</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>简谱</source>
        <translation>Jianpu</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>状态</source>
        <translation>Status</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>音调</source>
        <translation>Key</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>和弦伴奏</source>
        <translation>Chord Accompaniment</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>录音</source>
        <translation>Recorder</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>曲库</source>
        <translation>Library</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>舞者</source>
        <translation>Dancers</translation>
    </message>
    <message>
        <location line="+20"/>
        <source>键号</source>
        <translation>Key no.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>所选音色编号:</source>
        <translation>Instrument no.:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>音调：</source>
        <translation>Key:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>音量：</source>
        <translation>Vol:</translation>
    </message>
    <message>
        <location line="+1"/>
        <location line="+17"/>
        <source>设备：</source>
        <translation>Out:</translation>
    </message>
    <message>
        <location line="-1"/>
        <source>音量∶</source>
        <translation>Volume:</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>速度</source>
        <translation>Pace</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>节拍</source>
        <translation>Beat</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>曲名</source>
        <translation>Title</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>所选编号：</source>
        <translation>Selected:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>曲目</source>
        <translation>Songs</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>首</source>
        <translation> </translation>
    </message>
    <message>
        <location line="+224"/>
        <location line="+6"/>
        <source>余音消除面板</source>
        <translation>Silence Panel</translation>
    </message>
    <message>
        <location line="-2"/>
        <source>鼠标移过，余音即止</source>
        <translation>Move the mouse over it to stop ringing notes</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>乐器</source>
        <translation>Instrument</translation>
    </message>
</context>
<context>
    <name>StageControls</name>
    <message>
        <location filename="../src/stage/StageControls.cpp" line="+11"/>
        <source>所选音色：</source>
        <translation>Instrument: </translation>
    </message>
    <message>
        <location line="+6"/>
        <source>钢琴</source>
        <translation>Piano</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>手风琴</source>
        <translation>Accordion</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>大提琴</source>
        <translation>Cello</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>中提琴</source>
        <translation>Viola</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>小提琴</source>
        <translation>Violin</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>长笛</source>
        <translation>Flute</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>大号</source>
        <translation>Tuba</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>木琴</source>
        <translation>Xylo</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>竖琴</source>
        <translation>Harp</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>古典吉他</source>
        <translation>Classical</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>民谣吉他</source>
        <translation>Folk</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>电吉他</source>
        <translation>Electric</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>黑管</source>
        <translation>Clarinet</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>短笛</source>
        <translation>Piccolo</translation>
    </message>
    <message>
        <location line="+27"/>
        <source>无</source>
        <translation>Off</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>无声</source>
        <translation>Silent</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>低</source>
        <translation>Low</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>中</source>
        <translation>Mid</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>高</source>
        <translation>High</translation>
    </message>
    <message>
        <location line="+57"/>
        <source>没有第 %1 个输出设备</source>
        <translation>There is no output device %1</translation>
    </message>
    <message>
        <location filename="../src/stage/StageControls.h" line="+52"/>
        <source>无声音输出</source>
        <translation>No sound output</translation>
    </message>
</context>
<context>
    <name>StartArguments</name>
    <message>
        <location filename="../src/launcher/StartArguments.cpp" line="+111"/>
        <source>%1 &apos;%2&apos; is no %3.</source>
        <translation>%1 &apos;%2&apos; is no %3.</translation>
    </message>
    <message>
        <location line="+36"/>
        <source>--key, --time and --part go with --export IN OUT.pdf|.svg|.png.</source>
        <translation>--key, --time and --part go with --export IN OUT.pdf|.svg|.png.</translation>
    </message>
    <message>
        <location line="+35"/>
        <source>找不到要打开的文件 %1，没有打开任何文件。</source>
        <translation>The file to open, %1, was not found; no file was opened.</translation>
    </message>
</context>
<context>
    <name>StartArt</name>
    <message>
        <location filename="../src/launcher/window/StartArt.cpp" line="+296"/>
        <source>随心弹奏的音乐工坊</source>
        <translation>Play music your own way</translation>
    </message>
    <message>
        <location line="+110"/>
        <source>不识五线谱，也能尽情弹奏</source>
        <translation>No sheet music needed, just play</translation>
    </message>
    <message>
        <location line="+26"/>
        <source>开始使用</source>
        <translation>Start</translation>
    </message>
    <message>
        <location line="+32"/>
        <source>选择一项活动</source>
        <translation>Activities</translation>
    </message>
</context>
<context>
    <name>velorin</name>
    <message>
        <source>文件太大，不像乐曲文件</source>
        <translation type="vanished">The file is too large to be a song file</translation>
    </message>
    <message>
        <source>这个 MIDI 文件里没有音符</source>
        <translation type="vanished">This MIDI file contains no notes</translation>
    </message>
    <message>
        <source>这个文件里没有音符</source>
        <translation type="vanished">This file contains no notes</translation>
    </message>
    <message>
        <source>%1 个超出第 %2 列的音符（乐曲从第 %3 小节起截断）</source>
        <translation type="vanished">%1 notes beyond column %2 (the song is cut from bar %3)</translation>
    </message>
    <message>
        <source>%1 个同时发声、已无空闲音轨的音符</source>
        <translation type="vanished">%1 notes sounding together with no track left free</translation>
    </message>
    <message>
        <source>%1 处速度变化（全曲按开头的速度 %2）</source>
        <translation type="vanished">%1 tempo changes (the whole song keeps the opening tempo %2)</translation>
    </message>
    <message>
        <source>%1 个放不进鼓点编辑器的鼓点</source>
        <translation type="vanished">%1 drum hits the drum machine cannot hold</translation>
    </message>
    <message>
        <source>导入时舍去了%1。</source>
        <translation type="vanished">Left out on import: %1.</translation>
    </message>
    <message>
        <source>、</source>
        <translation type="vanished">, </translation>
    </message>
    <message>
        <source>从原文件导出的乐谱保留整首乐曲。</source>
        <translation type="vanished">A sheet exported from the original file keeps the whole piece.</translation>
    </message>
    <message>
        <source>鼓声部没能存为鼓点文件：%1</source>
        <translation type="vanished">The drum part could not be saved as a drum file: %1</translation>
    </message>
    <message>
        <source>鼓声部（%1 个鼓点）已存为鼓点文件 %2，不在音轨中播放。</source>
        <translation type="vanished">The drum part (%1 hits) was saved as the drum file %2 and does not play in the tracks.</translation>
    </message>
    <message>
        <source>这首乐曲没有可以写成简谱的声部</source>
        <translation type="vanished">This piece has no part a jianpu sheet can show</translation>
    </message>
    <message>
        <source>这首乐曲只有 %1 个声部，没有第 %2 个</source>
        <translation type="vanished">This piece has only %1 parts, no part %2</translation>
    </message>
    <message>
        <source>拍号 %1/%2 写不成小节</source>
        <translation type="vanished">The time signature %1/%2 makes no bars</translation>
    </message>
    <message>
        <source>声部%1</source>
        <translation type="vanished">Part %1</translation>
    </message>
</context>
<context>
    <name>velorin::AccompanimentPanel</name>
    <message>
        <location filename="../src/stage/window/AccompanimentPanel.cpp" line="+40"/>
        <location line="+22"/>
        <source>关</source>
        <translation>Off</translation>
    </message>
    <message>
        <location line="-20"/>
        <source>关闭和弦</source>
        <translation>Chords off</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>每步 %1 毫秒</source>
        <translation>%1 ms per step</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>关闭节拍</source>
        <translation>Beat off</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>节拍 %1</source>
        <translation>Beat %1</translation>
    </message>
</context>
<context>
    <name>velorin::Form1</name>
    <message>
        <location filename="../src/stage/window/Form1.cpp" line="+87"/>
        <source>关闭</source>
        <translation>Close</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>前置</source>
        <translation>On Top</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>置后</source>
        <translation>Behind</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>窗口总在最前</source>
        <translation>Keep the window on top</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>窗口放到最后</source>
        <translation>Send the window to the back</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>练习</source>
        <translation>Practice</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>照着简谱练一首歌：要按的键会亮</source>
        <translation>Practise a song from its jianpu: the keys to press light up</translation>
    </message>
</context>
<context>
    <name>velorin::FrmBeatCell</name>
    <message>
        <location filename="../src/drummachine/window/FrmBeatCell.cpp" line="+164"/>
        <source>播放</source>
        <translation>Play</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>停止</source>
        <translation>Stop</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>打开</source>
        <translation>Open</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>新建</source>
        <translation>New</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>保存</source>
        <translation>Save</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>另存</source>
        <translation>As…</translation>
    </message>
    <message>
        <location line="+21"/>
        <source>播放速度</source>
        <translation>Tempo</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>拍/分</source>
        <translation>BPM</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>图案</source>
        <translation>Pat.</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>正在编辑的图案 (1-100)</source>
        <translation>Pattern being edited (1-100)</translation>
    </message>
    <message>
        <location line="+15"/>
        <source>声道 %1:</source>
        <translation>Track %1:</translation>
    </message>
    <message>
        <location line="+63"/>
        <source>乐曲模式</source>
        <translation>Song Mode</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>把图案串成乐曲 (Song Mode)</source>
        <translation>String patterns into a song (Song Mode)</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>菜单 ▾</source>
        <translation>Menu ▾</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>文件与编辑命令</source>
        <translation>File and edit commands</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>关闭</source>
        <translation>Close</translation>
    </message>
    <message>
        <location line="+18"/>
        <source>&amp;File</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>&amp;New</source>
        <translation>&amp;New</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>&amp;Open</source>
        <translation>&amp;Open</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>&amp;Save</source>
        <translation>&amp;Save</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Save &amp;As</source>
        <translation>Save &amp;As</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>E&amp;xit	Alt+F4</source>
        <translation>E&amp;xit	Alt+F4</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>&amp;Edit</source>
        <translation>&amp;Edit</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>撤销</source>
        <translation>Undo</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>重做</source>
        <translation>Redo</translation>
    </message>
    <message>
        <location line="+28"/>
        <source>Song &amp;Mode</source>
        <translation>Song &amp;Mode</translation>
    </message>
    <message>
        <location line="+37"/>
        <source>鼓点编辑器 - %1</source>
        <translation>Drum Machine - %1</translation>
    </message>
    <message>
        <location line="+68"/>
        <source>● 有未保存的修改</source>
        <translation>● Unsaved changes</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>已保存</source>
        <translation>Saved</translation>
    </message>
    <message>
        <location line="+218"/>
        <source>Ctrl+Z 在鼓点编辑器里是“随机图案”。要撤销，请按 Alt+Backspace。</source>
        <translation>In the drum machine Ctrl+Z is &quot;Randomize Pattern&quot;. To undo, press Alt+Backspace.</translation>
    </message>
</context>
<context>
    <name>velorin::FrmSong</name>
    <message>
        <location filename="../src/drummachine/window/FrmSong.cpp" line="+59"/>
        <source>鼓点编辑器 - 声音模式</source>
        <translation>Drum Machine - Song Mode</translation>
    </message>
    <message>
        <location line="+19"/>
        <source>还没有段落：选好 Pattern，按 Add 加入。</source>
        <translation>No entries yet: choose a pattern and press Add.</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Pattern:</source>
        <translation>Pattern:</translation>
    </message>
    <message>
        <location line="+23"/>
        <source>&amp;Add</source>
        <translation>&amp;Add</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>&amp;Replace</source>
        <translation>&amp;Replace</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>&amp;Delete</source>
        <translation>&amp;Delete</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>&amp;Loop Song</source>
        <translation>&amp;Loop Song</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>&amp;Play</source>
        <translation>&amp;Play</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>&amp;Stop</source>
        <translation>&amp;Stop</translation>
    </message>
    <message>
        <location line="+21"/>
        <source>撤销</source>
        <translation>Undo</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>重做</source>
        <translation>Redo</translation>
    </message>
</context>
<context>
    <name>velorin::GridPanel</name>
    <message>
        <location filename="../src/noteeditor/window/GridPanel.cpp" line="+122"/>
        <source>点击设定开始/插入点</source>
        <translation>Click to set the start/insertion point</translation>
    </message>
</context>
<context>
    <name>velorin::HELP</name>
    <message>
        <location filename="../src/help/window/HELP.cpp" line="+53"/>
        <source>Velorin 使用帮助</source>
        <translation>Velorin Help</translation>
    </message>
    <message>
        <location line="+39"/>
        <source>软件介绍</source>
        <translation>Introduction</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>操作技巧</source>
        <translation>Tips and Tricks</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>音乐工作室</source>
        <translation>Music Studio</translation>
    </message>
    <message>
        <location line="+22"/>
        <source>关闭</source>
        <translation>Close</translation>
    </message>
</context>
<context>
    <name>velorin::JianpuReading</name>
    <message>
        <source>第%1行第%2列：%3</source>
        <translation type="vanished">Line %1, column %2: %3</translation>
    </message>
</context>
<context>
    <name>velorin::JianpuTextWindow</name>
    <message>
        <location filename="../src/noteeditor/window/JianpuTextWindow.cpp" line="+70"/>
        <source>新建</source>
        <translation>New</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>新的简谱（Ctrl+N）</source>
        <translation>New tune (Ctrl+N)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>打开…</source>
        <translation>Open…</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>打开简谱文件（Ctrl+O）</source>
        <translation>Open a jianpu file (Ctrl+O)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>保存</source>
        <translation>Save</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>保存简谱文件（Ctrl+S）</source>
        <translation>Save the jianpu file (Ctrl+S)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>另存为…</source>
        <translation>Save As…</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>用新的名字保存</source>
        <translation>Save under a new name</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>导出…</source>
        <translation>Export…</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>导出简谱、MIDI、音频或 MusicXML 文件</source>
        <translation>Export the sheet, MIDI, audio or MusicXML</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>简谱（PDF、SVG、PNG）…</source>
        <translation>Sheet (PDF, SVG, PNG)…</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>MIDI 文件…</source>
        <translation>MIDI File…</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>音频文件…</source>
        <translation>Audio File…</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>MusicXML 文件…</source>
        <translation>MusicXML File…</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>曲目文件（.did）…</source>
        <translation>Song File (.did)…</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>打印…</source>
        <translation>Print…</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>打印简谱</source>
        <translation>Print Jianpu</translation>
    </message>
    <message>
        <location line="+1"/>
        <location line="+310"/>
        <source>播放</source>
        <translation>Play</translation>
    </message>
    <message>
        <location line="-310"/>
        <source>播放这首简谱（F5）</source>
        <translation>Play this tune (F5)</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>播放用的乐器</source>
        <translation>Instrument to play with</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>播放的速度（每分钟拍数）</source>
        <translation>Playing tempo (beats a minute)</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>按谱</source>
        <translation>As written</translation>
    </message>
    <message>
        <location line="+20"/>
        <source>关闭（Esc）</source>
        <translation>Close (Esc)</translation>
    </message>
    <message>
        <location line="+134"/>
        <source>共 %1 处问题，第一处在第%2行第%3列：%4</source>
        <translation>%1 problems; the first at line %2, column %3: %4</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>%1 个音符</source>
        <translation>%1 notes</translation>
    </message>
    <message>
        <location line="+62"/>
        <source>还没有可以导出的音符。</source>
        <translation>There are no notes to export yet.</translation>
    </message>
    <message>
        <location line="+18"/>
        <source>导出 MusicXML 文件</source>
        <translation>Export MusicXML File</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>MusicXML 文件 (*.musicxml)</source>
        <translation>MusicXML Files (*.musicxml)</translation>
    </message>
    <message>
        <location line="+15"/>
        <source>导出为曲目文件</source>
        <translation>Export as a Song File</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>曲目</source>
        <translation>song</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>还没有可以播放的音符。</source>
        <translation>There are no notes to play yet.</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>无法打开 MIDI 设备：
%1</source>
        <translation>Cannot open the MIDI device:
%1</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>停止</source>
        <translation>Stop</translation>
    </message>
</context>
<context>
    <name>velorin::JianpuWindow</name>
    <message>
        <location filename="../src/noteeditor/window/JianpuWindow.cpp" line="-130"/>
        <source>调号</source>
        <translation>Key</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>简谱的调（1= 哪个音）</source>
        <translation>Key of the jianpu (which note is 1)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>拍号</source>
        <translation>Time</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>每小节的拍数</source>
        <translation>Beats per bar</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>声部</source>
        <translation>Part</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>全部音轨合成总谱，或只看一个音轨</source>
        <translation>All tracks as a full score, or one track alone</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>打印…</source>
        <translation>Print…</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>导出…</source>
        <translation>Export…</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>导出为 PDF、SVG 或 PNG 文件</source>
        <translation>Export as a PDF, SVG or PNG file</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>导出简谱文本…</source>
        <translation>Export Jianpu Text…</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>写成 .jianpu 文本文件，可在简谱文本窗口里接着编辑</source>
        <translation>Write a .jianpu text file to go on editing in the Jianpu Text window</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>关闭（Esc）</source>
        <translation>Close (Esc)</translation>
    </message>
    <message>
        <location line="+53"/>
        <source>自动（%1）</source>
        <translation>Auto (%1)</translation>
    </message>
    <message>
        <location line="+24"/>
        <source>全部音轨</source>
        <translation>All Tracks</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>音轨 %1</source>
        <translation>Track %1</translation>
    </message>
    <message>
        <location line="+15"/>
        <location line="+43"/>
        <source>简谱 - %1</source>
        <translation>Jianpu - %1</translation>
    </message>
    <message>
        <location line="+69"/>
        <source>简谱上还没有音符，没有可以导出的内容。</source>
        <translation>The sheet has no notes yet; there is nothing to export.</translation>
    </message>
</context>
<context>
    <name>velorin::KeyboardPanel</name>
    <message>
        <location filename="../src/stage/window/KeyboardPanel.cpp" line="+80"/>
        <source>显示半音</source>
        <translation>Show ♯</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>隐藏半音</source>
        <translation>Hide ♯</translation>
    </message>
    <message>
        <location line="+60"/>
        <source>换舞者</source>
        <translation>Change dancer</translation>
    </message>
</context>
<context>
    <name>velorin::PianoWindow</name>
    <message>
        <location filename="../src/piano/window/PianoWindow.cpp" line="+31"/>
        <source>钢琴</source>
        <translation>Piano</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>爵士吉他</source>
        <translation>Jazz Guitar</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>手风琴</source>
        <translation>Accordion</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>低音提琴</source>
        <translation>Double Bass</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>竖琴</source>
        <translation>Harp</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>木琴</source>
        <translation>Xylophone</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>大号</source>
        <translation>Tuba</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>单簧管</source>
        <translation>Clarinet</translation>
    </message>
    <message>
        <location line="+81"/>
        <source>退出</source>
        <translation>Exit</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>练习</source>
        <translation>Practice</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>照着简谱练一首歌：要按的键会亮</source>
        <translation>Practise a song from its jianpu: the keys to press light up</translation>
    </message>
    <message>
        <location line="+57"/>
        <source>更多乐器 ▾</source>
        <translation>More ▾</translation>
    </message>
    <message>
        <location line="+49"/>
        <source>当前乐器：%1 %2</source>
        <translation>%1 %2</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>常用乐器</source>
        <translation>Instruments</translation>
    </message>
</context>
<context>
    <name>velorin::PracticeWindow</name>
    <message>
        <location filename="../src/practice/window/PracticeWindow.cpp" line="+126"/>
        <source>练习</source>
        <translation>Practice</translation>
    </message>
    <message>
        <location line="+27"/>
        <source>打开乐曲…</source>
        <translation>Open Song…</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>还没有乐曲</source>
        <translation>No song yet</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>声部</source>
        <translation>Part</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>等我（按对才往下走）</source>
        <translation>Wait (goes on when right)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>跟着弹</source>
        <translation>Play along</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>听一遍</source>
        <translation>Listen</translation>
    </message>
    <message>
        <location line="+14"/>
        <source>循环</source>
        <translation>Loop</translation>
    </message>
    <message>
        <location line="+2"/>
        <location line="+324"/>
        <location line="+1"/>
        <source>开始</source>
        <translation>Start</translation>
    </message>
    <message>
        <location line="-321"/>
        <source>方式</source>
        <translation>Mode</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>速度</source>
        <translation>Pace</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>小节</source>
        <translation>Bars</translation>
    </message>
    <message>
        <location line="+53"/>
        <source>打开要练习的乐曲</source>
        <translation>Open a Song to Practise</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>乐曲 (*.did *.mid *.midi *.musicxml *.xml *.mxl *.jianpu *.tnr);;所有文件 (*)</source>
        <translation>Songs (*.did *.mid *.midi *.musicxml *.xml *.mxl *.jianpu *.tnr);;All files (*)</translation>
    </message>
    <message>
        <location line="+18"/>
        <source>这首乐曲里没有可以弹的音</source>
        <translation>This song has no notes to play</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>声部 %1</source>
        <translation>Part %1</translation>
    </message>
    <message>
        <location line="+119"/>
        <source>这段里没有要弹的音</source>
        <translation>There are no notes to play in these bars</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>停止</source>
        <translation>Stop</translation>
    </message>
    <message>
        <location line="+127"/>
        <source>键盘外</source>
        <translation>off the keys</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>请按：%1</source>
        <translation>Press: %1</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>有 %1 个音不在键盘上，弹不到</source>
        <translation>%1 notes are off the keyboard and cannot be played</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>准确率 %1%（对 %2，早 %3，晚 %4，错 %5，漏 %6），最长连对 %7</source>
        <translation>Accuracy %1% (right %2, early %3, late %4, wrong %5, missed %6), longest run %7</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>，时间误差平均 %1 毫秒、波动 %2 毫秒</source>
        <translation>, timing off by %1 ms on average, spread %2 ms</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>这一遍：%1</source>
        <translation>This run: %1</translation>
    </message>
    <message>
        <location line="+21"/>
        <source>以前最好：%1（速度 %2%）</source>
        <translation>Best before: %1 (speed %2%)</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>以前最好：还没有</source>
        <translation>Best before: none yet</translation>
    </message>
</context>
<context>
    <name>velorin::Reader</name>
    <message>
        <source>音色“%1”无效，应为0到127</source>
        <translation type="vanished">Instrument “%1” is not valid: 0 to 127</translation>
    </message>
    <message>
        <source>声部太多，最多%1个</source>
        <translation type="vanished">Too many parts: at most %1</translation>
    </message>
    <message>
        <source>连音组缺少“]”</source>
        <translation type="vanished">The tuplet lacks its “]”</translation>
    </message>
    <message>
        <source>弱起小节应为%1拍，这里是%2拍</source>
        <translation type="vanished">The pickup bar should have %1 beats, this one has %2</translation>
    </message>
    <message>
        <source>这一小节只有%1拍，应为%2拍</source>
        <translation type="vanished">This bar has only %1 beats, it needs %2</translation>
    </message>
    <message>
        <source>这一小节有%1拍，超过了%2拍</source>
        <translation type="vanished">This bar has %1 beats, more than %2</translation>
    </message>
    <message>
        <source>“~”后面应是音符</source>
        <translation type="vanished">A note must follow “~”</translation>
    </message>
    <message>
        <source>“-”前面没有音符</source>
        <translation type="vanished">No note before “-”</translation>
    </message>
    <message>
        <source>“~”前面没有音符</source>
        <translation type="vanished">No note before “~”</translation>
    </message>
    <message>
        <source>连音组里不能再套连音组</source>
        <translation type="vanished">A tuplet cannot hold another tuplet</translation>
    </message>
    <message>
        <source>“]”前面没有连音组的开头</source>
        <translation type="vanished">“]” has no tuplet opening before it</translation>
    </message>
    <message>
        <source>拍号“%1”无效</source>
        <translation type="vanished">Time signature “%1” is not valid</translation>
    </message>
    <message>
        <source>拍号应写在小节开头</source>
        <translation type="vanished">A time signature belongs at the start of a bar</translation>
    </message>
    <message>
        <source>弱起只能写在开头，且短于一小节</source>
        <translation type="vanished">A pickup goes only at the start and is shorter than a bar</translation>
    </message>
    <message>
        <source>速度“%1”无效</source>
        <translation type="vanished">Tempo “%1” is not valid</translation>
    </message>
    <message>
        <source>调号“%1”无效</source>
        <translation type="vanished">Key “%1” is not valid</translation>
    </message>
    <message>
        <source>无法识别“%1”</source>
        <translation type="vanished">Cannot read “%1”</translation>
    </message>
    <message>
        <source>休止符“0”不能带升降号或高低点</source>
        <translation type="vanished">The rest “0” takes no sharp, flat or octave dot</translation>
    </message>
    <message>
        <source>附点太多：“%1”</source>
        <translation type="vanished">Too many dots: “%1”</translation>
    </message>
    <message>
        <source>“%1”超出了音域</source>
        <translation type="vanished">“%1” is out of range</translation>
    </message>
    <message>
        <source>“~”两边的音高不同，没有连起来</source>
        <translation type="vanished">The notes either side of “~” differ in pitch and were not tied</translation>
    </message>
    <message>
        <source>歌词比音符多：从“%1”起没有音符</source>
        <translation type="vanished">More syllables than notes: none from “%1” on</translation>
    </message>
    <message>
        <source>“~”后面没有音符</source>
        <translation type="vanished">No note after “~”</translation>
    </message>
</context>
<context>
    <name>velorin::RecorderPanel</name>
    <message>
        <location filename="../src/stage/window/RecorderPanel.cpp" line="+34"/>
        <source>录制</source>
        <translation>Record</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>播放</source>
        <translation>Play</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>暂停</source>
        <translation>Pause</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>停止</source>
        <translation>Stop</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>存盘</source>
        <translation>Save</translation>
    </message>
    <message>
        <location line="+50"/>
        <source>按“录制”后弹奏，录音记在这里</source>
        <translation>Press &quot;Record&quot;, then play; the recording appears here</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>弹奏</source>
        <translation>Play</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>修改</source>
        <translation>Edit</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>回到键盘弹奏</source>
        <translation>Back to playing on the keyboard</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>手动修改录音</source>
        <translation>Edit the recording by hand</translation>
    </message>
    <message>
        <location line="+18"/>
        <source> 双击可进行编辑，回车后可继续键盘弹奏</source>
        <translation> Double-click to edit; press Enter to go back to playing</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>输入曲名</source>
        <translation>Song title</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>双击载入录音</source>
        <translation>Double-click to load a recording</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>还没有存盘的演奏
录好后起个名字，按“存盘”</source>
        <translation>No recordings saved yet
Name one and press &quot;Save&quot;</translation>
    </message>
    <message>
        <location line="+53"/>
        <source>删除所选</source>
        <translation>Delete</translation>
    </message>
</context>
<context>
    <name>velorin::SettingsPanel</name>
    <message>
        <location filename="../src/stage/window/SettingsPanel.cpp" line="+35"/>
        <source>全部音色</source>
        <translation>All Sounds</translation>
    </message>
    <message>
        <location line="+87"/>
        <source>输出设备 %1</source>
        <translation>Output device %1</translation>
    </message>
    <message>
        <location line="+95"/>
        <source>没有可用的输出设备</source>
        <translation>No output device available</translation>
    </message>
</context>
<context>
    <name>velorin::SoundSettings</name>
    <message>
        <location filename="../src/launcher/window/SoundSettings.cpp" line="+120"/>
        <location line="+165"/>
        <location line="+127"/>
        <source>声音设置</source>
        <translation>Sound Settings</translation>
    </message>
    <message>
        <location line="-278"/>
        <source>默认输出</source>
        <translation>Output</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>默认输入</source>
        <translation>Input</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>MIDI 键盘等输入的音符由打开的活动演奏</source>
        <translation>Notes from a MIDI keyboard or other input are played by the open activity</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>音色库</source>
        <translation>Soundfont</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>选择…</source>
        <translation>Choose…</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>输出缓冲</source>
        <translation>Buffer</translation>
    </message>
    <message>
        <location line="+2"/>
        <location line="+34"/>
        <source>自动</source>
        <translation>Auto</translation>
    </message>
    <message>
        <location line="-32"/>
        <source>%1 帧</source>
        <translation>%1 frames</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>%1 段</source>
        <translation>%1</translation>
    </message>
    <message>
        <location line="+25"/>
        <source>语言</source>
        <translation>Language</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>音色库、输出缓冲和语言的更改重新启动后生效。</source>
        <translation>Soundfont, buffer and language apply at restart.</translation>
    </message>
    <message>
        <source>音色库和输出缓冲的更改重新启动后生效。</source>
        <translation type="vanished">Soundfont and buffer changes need a restart.</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>合成器状态</source>
        <translation>Synth status</translation>
    </message>
    <message>
        <location line="+27"/>
        <source>试听中央 C</source>
        <translation>Play Middle C</translation>
    </message>
    <message>
        <location line="+19"/>
        <source>选择音色库</source>
        <translation>Choose Soundfont</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>音色库 (*.sf2 *.sf3)</source>
        <translation>Soundfonts (*.sf2 *.sf3)</translation>
    </message>
    <message>
        <location line="+19"/>
        <source>无法打开“%1”：
%2</source>
        <translation>Cannot open &quot;%1&quot;:
%2</translation>
    </message>
    <message>
        <location line="+31"/>
        <source>默认（FluidR3 GM）</source>
        <translation>Default (FluidR3 GM)</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>随负载调整</source>
        <translation>Adaptive</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>延迟 </source>
        <translation>Latency </translation>
    </message>
    <message>
        <location line="+46"/>
        <source>自动缓冲时段数随负载调整。要固定段数，请先在左边选一个帧数。</source>
        <translation>With the automatic buffer the number of periods adjusts to the load. To fix the number of periods, first choose a frame count on the left.</translation>
    </message>
</context>
<context>
    <name>velorin::Start</name>
    <message>
        <location filename="../src/launcher/window/Start.cpp" line="+119"/>
        <source>多声道曲目编辑器</source>
        <translation>Note Editor</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>专用鼓点编辑器</source>
        <translation>Drum Machine</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>动作与弹奏</source>
        <translation>Play on Stage</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>多声道电子琴</source>
        <translation>Rhythm Piano</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>趣味音乐小游戏</source>
        <translation>Music Snake</translation>
    </message>
    <message>
        <location line="+73"/>
        <source>帮助</source>
        <translation>Help</translation>
    </message>
    <message>
        <location line="+16"/>
        <source>退出本软件</source>
        <translation>Quit</translation>
    </message>
    <message>
        <location line="-9"/>
        <source>把歌本上的简谱连同歌词打成文本，边打边看谱、试听</source>
        <translation>Type a songbook&apos;s jianpu and its lyrics as text, seeing and hearing the sheet as you type</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>简谱文本</source>
        <translation>Jianpu Text</translation>
    </message>
    <message>
        <location line="+15"/>
        <source>声音设置</source>
        <translation>Sound Settings</translation>
    </message>
    <message>
        <location line="+16"/>
        <source>即将推出</source>
        <translation>Coming soon</translation>
    </message>
</context>
<context>
    <name>velorin::frmPiano</name>
    <message>
        <location filename="../src/piano/window/frmPiano.cpp" line="+48"/>
        <source>音阶键盘</source>
        <translation>Scale Keyboard</translation>
    </message>
    <message>
        <location line="+60"/>
        <source>开</source>
        <translation>On</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>关</source>
        <translation>Off</translation>
    </message>
    <message>
        <location line="+40"/>
        <source>多声道电子琴</source>
        <translation>Rhythm Piano</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>钢琴键盘 · 65 键</source>
        <translation>Piano keyboard · 65 keys</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>调性选择</source>
        <translation>Key</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>键位显示</source>
        <translation>Key Labels</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>功能键</source>
        <translation>Function Keys</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>F1–F4  音色 1–4</source>
        <translation>F1–F4  Sounds 1–4</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>F5  前奏</source>
        <translation>F5  Intro</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>F6  过门</source>
        <translation>F6  Fill-in</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>F7  间歇</source>
        <translation>F7  Break</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>F8  尾声</source>
        <translation>F8  Ending</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>F9  停止</source>
        <translation>F9  Stop</translation>
    </message>
</context>
<context>
    <name>velorin::mu1</name>
    <message>
        <location filename="../src/noteeditor/window/mu1.cpp" line="+148"/>
        <source>绘制音符</source>
        <translation>Draw notes</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>开始/插入点</source>
        <translation>Start/insertion point</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>纵向选取音符</source>
        <translation>Select notes by column</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>拷贝所选取的音符</source>
        <translation>Copy the selected notes</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>剪切所选取的音符</source>
        <translation>Cut the selected notes</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>粘贴 (覆盖)</source>
        <translation>Paste (overwrite)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>粘贴 (插入)</source>
        <translation>Paste (insert)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>插入空格</source>
        <translation>Insert space</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>将所有音符向上移动</source>
        <translation>Move all notes up</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>将所有音符向下移动</source>
        <translation>Move all notes down</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>播放</source>
        <translation>Play</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>停止</source>
        <translation>Stop</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>回到起始位置</source>
        <translation>Back to the start</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>速度</source>
        <translation>Pace</translation>
    </message>
    <message>
        <location line="+25"/>
        <source>简谱</source>
        <translation>Jianpu</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>用简谱看、打印和导出这首乐曲</source>
        <translation>View, print and export this song as jianpu</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>关闭</source>
        <translation>Close</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>音轨</source>
        <translation>Track</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>编辑第 %1 音轨</source>
        <translation>Edit track %1</translation>
    </message>
    <message>
        <location line="+17"/>
        <source>静音</source>
        <translation>Mute</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>第 %1 音轨静音</source>
        <translation>Mute track %1</translation>
    </message>
    <message>
        <location line="+30"/>
        <source>指针下音符的乐器</source>
        <translation>Instrument of the note under the pointer</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>文件操作菜单</source>
        <translation>File</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>建立新的音乐文件</source>
        <translation>New Music File</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>打开音乐文件</source>
        <translation>Open Music File</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>保存音乐文件</source>
        <translation>Save Music File</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>文件另存为...</source>
        <translation>Save File As...</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>简谱...</source>
        <translation>Jianpu...</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>简谱文本...</source>
        <translation>Jianpu Text...</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>导入 MIDI 文件...</source>
        <translation>Import MIDI File...</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>导出简谱文本...</source>
        <translation>Export Jianpu Text...</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>撤销</source>
        <translation>Undo</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>重做</source>
        <translation>Redo</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Midi 设备选择</source>
        <translation>MIDI Device</translation>
    </message>
    <message>
        <location line="+157"/>
        <source>乐曲里还没有音符，没有可导出的内容。</source>
        <translation>The song has no notes yet; there is nothing to export.</translation>
    </message>
</context>
<context>
    <name>velorin::quanynFRM</name>
    <message>
        <location filename="../src/piano/window/quanynFRM.cpp" line="+28"/>
        <source>钢琴键盘</source>
        <translation>Piano Keyboard</translation>
    </message>
    <message>
        <location line="+91"/>
        <source>多声道电子琴</source>
        <translation>Rhythm Piano</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>音阶键盘 · 每个键都在调内</source>
        <translation>Scale keyboard · every key plays in the scale</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>调性</source>
        <translation>Key</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>自动节奏</source>
        <translation>Auto Rhythm</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>弹奏提示</source>
        <translation>Playing Tips</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>键帽上的大字是简谱音级，每一排从上一排高一个八度开始。
F1–F12 选择调性。
点节奏名开始，点指示灯在段落末尾结束。</source>
        <translation>The big figure on each key cap is its jianpu degree; each row starts an octave above the row before.
F1–F12 choose the key.
Click a rhythm name to start; click the lamp to end at the close of the section.</translation>
    </message>
</context>
<context>
    <name>velorin::sztcs</name>
    <message>
        <location filename="../src/minigame/window/sztcs.cpp" line="+35"/>
        <source>倍低音</source>
        <translation>Deep</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>低音</source>
        <translation>Low</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>中低音</source>
        <translation>Lo-Mid</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>中音</source>
        <translation>Middle</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>高音</source>
        <translation>High</translation>
    </message>
    <message>
        <location line="+67"/>
        <source>趣味音乐小游戏</source>
        <translation>Music Snake</translation>
    </message>
    <message>
        <location line="+69"/>
        <source>退出游戏</source>
        <translation>Quit game</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>点击后可锁定</source>
        <translation>Click to lock</translation>
    </message>
    <message>
        <location line="+73"/>
        <source>方块</source>
        <translation>Blocks</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>音符</source>
        <translation>Notes</translation>
    </message>
</context>
</TS>
