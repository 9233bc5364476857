/*
 * Rotates usage tips through a bar and, on the same timer, interrupts long work with a rest
 * message. Each tick counts itself, shows the message when it is time, steps the position down by
 * one, then copies the matching tip into the shared TipsBar and times the next tick by the length
 * of the text. The arrow handler jumps to a position through the same update, while the pointer
 * handlers stop and restart the timer. Apart from the flag for an open message, the changing state
 * lives in the caller's bar.
 */
#include "assist/tips.h"

#include <algorithm>

#include "platform/clock.h"
#include "platform/user_dialogs.h"

namespace tle {
namespace {

// The order here is the order of display: position 71 shows the first entry and position 0 the
// last. Extra strings would not compile, but missing ones would silently become empty tips at the
// end, so kTipCount must change together with this list.
constexpr std::array<std::string_view, kTipCount> kTips = {
    "回到主页：Esc键 、点击工具栏空文档图标",
    "按住Shift键点击空文档，则删除三个辅助文件",
    "打开字幕：将字幕或视频拖放到窗口内",
    "打时轴入点、出点：鼠标在视频内左键、右键",
    "打时轴入点、出点：J 、 K L ",
    "打时轴入点、出点：在波板中央点击左键、右键",
    "时轴前后移动：← S  、 F →",
    "时轴前后自由移动：鼠标在波板上下边拖拽",
    "时轴前后微移：鼠标在视频播放区转动滚轮",
    "时轴前后微移：鼠标在波板上下边转动滚轮",
    "时轴拉长：D 、↓ 、小键盘↓ 、小键盘+ 、小键盘5",
    "时轴缩短：E 、↑ 、小键盘↑ 、小键盘- 、小键盘8",
    "时轴略微拉长／缩短：鼠标在波板中线上转动滚轮",
    "追加轴／下轴移到这儿：V 、N 、J 、Insert 、Ins",
    "删除轴／当前轴尽量推后：Z 、U 、Delete 、Del",
    "追加轴／下轴放这儿：视频内、波板内中键",
    "追加轴／下轴移到这儿：视频内、波板内左右键（无待选区时）",
    "立即播放当前轴：空格 、回车 、H ",
    "跳转到上一时轴：W 、PageUp",
    "跳转到下一时轴：R 、PageDown",
    "变速播放：鼠标放在视频的右侧",
    "后退播放：鼠标放在视频的左侧",
    "播放暂停：鼠标放在视频的中央，以及在波板内移动",
    "逐帧定位：鼠标放在视频中央暂停区转动滚轮",
    "精确定位：在波板下面的背景区自由拖拽",
    "逐秒步进：G 、A、在背景区转动滚轮 ",
    "全局自由定位：点击进度条",
    "剪断字幕(一条剪断为两条)：X",
    "连接合并字幕(与上一条字幕融合)：C",
    "相邻两条字幕均衡字符：<   > ",
    "声音随速变调：点击工具栏琴键图标",
    "声音随速跳跃：点击工具栏小提琴图标",
    "启用磁石：点击工具栏指南针图标",
    "关闭磁石：点击工具栏指南针图标",
    "循环重放开关：T 、I 、点击工具栏相应图标",
    "选择性播放时轴区：Q 、2 、点击工具栏对话云图标",
    "选择性播放时轴的首尾：点击工具栏鱼儿图标",
    "精校：点击工具栏眼睛图标",
    "粗校：点击工具栏眼镜图标",
    "          设置：F8           ",
    "          工具：F9           ",
    "          全屏：F11          ",
    "          退出全屏：F11 、Esc          ",
    "规整窗口尺寸： ` (Esc的下面)",
    "          高手极简风格：Tab          ",
    "          修改文本／听写：双击游动文本或按F9          ",
    "公差检查：在公差图上点击",
    "          存盘：（随时自动存盘）          ",
    "队列拖拽：按住Shift键拖拽选区上下两侧",
    "弹性拖拽：按住Ctrl键拖拽选区上下两侧",
    "队列弹性拖拽：按住Ctrl、Shift键拖拽选区上下两侧",
    "临时关闭磁石打点：按住Shift键",
    "小声播放：按着Shift键打开文件",
    "备份字幕：按住Ctrl键拖拽字幕文件，放手即生成副本",
    "备份字幕：按住Ctrl键拖拽字幕文件复制到其它目录",
    "备份字幕：点击字幕文件，Ctrl_C、Ctrl_V，生成副本",
    "备份字幕：将字幕文件拖拽到压缩包上或者右键打包",
    "备份字幕：将字幕文件拖拽到记事本、Word等文本编辑器上暂存",
    "游动字幕的字号：TarvikTLE.ini中的SubFontSize",
    "游动字幕的字型：TarvikTLE.ini中的SubFontName",
    "全屏时波板的位置：TarvikTLE.ini中的FullScreenWavMargin",
    "视频播放失控：将视频文件转码，可以转成音频格式",
    "以上这些是常用的操作方法，",
    "请留意工具栏左边的图例，",
    "更详细的资料请查看附带的readme.mht，",
    "也可以点击左下角的“说明”按钮，打开帮助文档，",  // the help document instead of tutorial videos
    "若灵活运用以上操作方法，",
    "消除不精准时轴，公差绝大部分变绿，",
    "就得到了一个高精度的字幕。",
    "塔维克时间轴，献给每一位为影片打轴的字幕人，",
    "　　　　　　　世界运转　程序运转　　　　　　　",
    "撤销：Ctrl+Z 、重做：Ctrl+Y 、Ctrl+Shift+Z",  // came after the list was closed; kept last
};

int CountCharacters(std::string_view utf8) {
    // UTF-8 continuation bytes have the form 10xxxxxx and are skipped, so a three-byte Chinese
    // character counts once. Padding spaces count too and lengthen the display.
    return static_cast<int>(std::count_if(
        utf8.begin(), utf8.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

}  // namespace

const std::array<std::string_view, kTipCount>& TipTexts() {
    return kTips;
}

int TipDisplayMs(std::string_view text) {
    return std::max(300 * CountCharacters(text), 1000);
}

std::string ReminderMessage(const WorkTotals& totals) {
    static constexpr std::array<std::string_view, 5> kLabels = {"按键：", "点击：", "滚轮：", "拖拽：",
                                                                "磁石："};
    std::string text = "\r\r　　你已经工作很长时间了，请休息一下。\r\r　　工作量统计：\r";
    // Totals are matched to labels by index alone, so both must keep the same order.
    for (size_t i = 0; i < kLabels.size(); ++i)
        text += "　　　　　　　　" + std::string(kLabels[i]) + std::to_string(totals[i]) + "\r";
    return text + "\r";
}

TipsReminder::TipsReminder(TipsBar& bar, const Clock& clock, UserDialogs& dialogs)
    : m_bar(bar), m_clock(clock), m_dialogs(dialogs) {}

void TipsReminder::Start() {
    m_bar.TimerEnabled = true;
    SetInterval(m_bar.IntervalMs);
}

// Setting the interval restarts the count, as a window timer does.
void TipsReminder::SetInterval(int ms) {
    m_bar.IntervalMs = ms;
    m_bar.DueAtMs = m_clock.NowMs() + ms;
}

RemindTickResult TipsReminder::RunIfDue(const RemindContext& context) {
    if (!m_bar.TimerEnabled || m_clock.NowMs() < m_bar.DueAtMs) return {};
    return Timer4RemindTimer(context);
}

RemindTickResult TipsReminder::Timer4RemindTimer(const RemindContext& context) {
    // The reminder box is modal; a timer that keeps firing behind it must not stack a second one.
    if (m_reminderOpen) return {};
    RemindTickResult result;
    result.Ran = true;
    m_bar.RemindTicks += 1;
    // Tick 400 fails the first test, so the message first appears at tick 800, then at 1200. If
    // either pointer flag is set on such a tick, the message waits for the next multiple of 400.
    if (m_bar.RemindTicks > 400 && m_bar.RemindTicks % 400 == 0 && !context.WaveDragging &&
        !context.BackgroundDown) {
        m_reminderOpen = true;
        m_dialogs.ShowMessage(ReminderMessage(context.Stats));
        m_reminderOpen = false;
        result.ReminderShown = true;
    }
    result.ShowBars = context.AppState <= 1 && !context.PanelTipsVisible;
    // Counting down moves forward through the list. From 0 it wraps to 71, so the bar's initial 0
    // makes the first tick show the first tip.
    m_bar.Position = m_bar.Position > 0 ? m_bar.Position - 1 : kTipsMaxPosition;
    TipsUpdate(context.ProgressBarVisible);
    // The next tick counts from now, also when the tip was left alone or a reminder was open a while.
    SetInterval(m_bar.IntervalMs);
    return result;
}

void TipsReminder::TipsUpdate(bool progressBarVisible) {
    // The old text and interval stay, although a tick has already moved the position on.
    if (progressBarVisible) return;
    const int k = kTipsMaxPosition - m_bar.Position;
    if (k >= 0 && k < kTipCount) m_bar.Text = std::string(kTips[static_cast<size_t>(k)]);
    SetInterval(TipDisplayMs(m_bar.Text));
}

void TipsReminder::UpDownTipsMouseUp(int position, bool progressBarVisible) {
    m_bar.Position = std::clamp(position, 0, kTipsMaxPosition);
    TipsUpdate(progressBarVisible);
}

void TipsReminder::TipsMouseEnter() {
    m_bar.TimerEnabled = false;
}

void TipsReminder::TipsMouseLeave() {
    // A leave without an earlier enter must not push the due time back. After a real pause the
    // full interval starts again, not the remainder.
    if (m_bar.TimerEnabled) return;
    m_bar.TimerEnabled = true;
    SetInterval(m_bar.IntervalMs);
}

}  // namespace tle
