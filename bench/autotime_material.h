// Films with known truth for measuring the auto-timing: lines of 1 to 30 words in Chinese and
// English, spoken by espeak-ng with other voices, speeds and pitches than the auto-timing's own,
// laid one after another with pauses of 0.3 to 3 s, over low noise or a music bed.
#pragma once

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "speech_scenes.h"

namespace tle::bench {

struct Line {
    std::string text;
    bool chinese = false;
};

inline std::vector<Line> AutoTimeLines() {
    const char* zh[] = {
        "走。",
        "快跑！",
        "你是谁？",
        "我不知道。",
        "他明天就回来了。",
        "这件事情和你没有关系。",
        "我们已经在这里等了整整三个小时了。",
        "如果你现在不走，就永远也走不了了。",
        "昨天晚上下了一场大雨，街上到处都是积水，很多人上班都迟到了。",
        "请你把那本蓝色的书递给我，就在桌子的左边。",
        "她一句话也没有说，只是静静地看着窗外。",
        "这是我这辈子做过的最困难的决定，但是我不后悔，因为我知道这是对的，而且我相信总有一天你也会明白的。",
        "火车站离这儿不远。",
        "你饿不饿？我去做点吃的。",
        "别担心，一切都会好起来的。",
        "那天早上，村子里所有的人都跑到河边去看那条搁浅的大鱼。",
        "谢谢。",
        "他们说这座桥是一百多年前修的，到现在还在用。",
        "把门关上。",
        "我小时候住在山里，每天要走两个小时的山路去上学，冬天的时候天还没亮就得出门。",
    };
    const char* en[] = {
        "Go.",
        "Wait for me!",
        "Who are you?",
        "I really don't know.",
        "He will be back tomorrow morning.",
        "This has nothing to do with you, so stay out of it.",
        "We have been waiting here for three whole hours.",
        "If you don't leave right now, you will never be able to leave at all.",
        "It rained heavily last night and the streets were flooded, so half of the office came in late.",
        "Could you pass me the blue book on the left side of the table?",
        "She didn't say a single word; she just kept staring out of the window.",
        "This is the hardest decision I have ever made in my whole life, but I do not regret it, because "
        "I know it was right and one day you will understand it too.",
        "The station isn't far from here.",
        "Are you hungry? I can make something to eat.",
        "Don't worry, everything is going to be fine.",
        "That morning the whole village ran down to the river to look at the huge stranded fish.",
        "Thanks.",
        "They say the bridge was built more than a hundred years ago and it is still in use.",
        "Shut the door.",
        "When I was a child we lived in the mountains and I walked two hours to school every day, leaving "
        "before dawn in the winter.",
    };
    std::vector<Line> out;
    for (size_t i = 0; i < std::size(zh); ++i) {
        out.push_back({zh[i], true});
        out.push_back({en[i], false});
    }
    return out;
}

// The voices the films are spoken with: none of them is the auto-timing's ("cmn" and "en" at 175
// words a minute, pitch 50).
struct FilmVoice {
    const char* voice;
    int speed;
    int pitch;
};
inline constexpr FilmVoice kChineseVoices[] = {{"cmn+f3", 150, 65}, {"cmn+m3", 205, 35}, {"cmn+f5", 225, 80}};
inline constexpr FilmVoice kEnglishVoices[] = {
    {"en-us+f3", 145, 70}, {"en-gb-scotland+m3", 205, 30}, {"en-029+f2", 230, 60}};

// Line I spoken with VOICE, resampled to kRate and cut to its sound (above -40 dB of its peak).
inline Spoken SpeakLine(const Line& line, const FilmVoice& voice, const std::string& folder, int index) {
    return SpeakInto(
        {"-v", voice.voice, "-s", std::to_string(voice.speed), "-p", std::to_string(voice.pitch)}, line.text,
        folder + "/raw" + std::to_string(index) + ".wav", folder + "/line" + std::to_string(index) + ".wav");
}

// The lines one after another from 2 s on, each after a pause of 0.3 to 3 s, a little louder or
// softer each.
inline SpeechTrack LayLines(const std::vector<Spoken>& spoken, unsigned seed) {
    return LaySentences(spoken, seed,
                        {.shortestPauseS = 0.3, .longestPauseS = 3.0, .lowestGainDb = -4, .edgeS = 2.0});
}

}  // namespace tle::bench

#include "voice_scenes.h"

namespace tle::bench {

// What each recorded word of the voice packs says.
inline std::string WordText(const std::string& name) {
    static const std::vector<std::pair<std::string, std::string>> texts = {
        {"Amazing", "amazing"},
        {"Boring", "boring"},
        {"Brilliant", "brilliant"},
        {"Bugger", "bugger"},
        {"Byebye", "bye bye"},
        {"Comeonthen", "come on then"},
        {"Coward", "coward"},
        {"Cutitout", "cut it out"},
        {"Drat", "drat"},
        {"Enemydown", "enemy down"},
        {"Excellent", "excellent"},
        {"Fire", "fire"},
        {"Firstblood", "first blood"},
        {"Flawless", "flawless"},
        {"Flyaway", "fly away"},
        {"Gonnagetyou", "gonna get you"},
        {"Grenade", "grenade"},
        {"Hello", "hello"},
        {"Hurry", "hurry"},
        {"Illgetyou", "I'll get you"},
        {"Incoming", "incoming"},
        {"Justyouwait", "just you wait"},
        {"Kamikaze", "kamikaze"},
        {"Leavemealone", "leave me alone"},
        {"Melon", "melon"},
        {"Missed", "missed"},
        {"Nutter", "nutter"},
        {"Oops", "oops"},
        {"Reinforcements", "reinforcements"},
        {"Sameteam", "same team"},
        {"Stupid", "stupid"},
        {"Takecover", "take cover"},
        {"Thisoneismine", "this one is mine"},
        {"Traitor", "traitor"},
        {"Uh-oh", "uh oh"},
        {"Victory", "victory"},
        {"Watchthis", "watch this"},
        {"Watchit", "watch it"},
        {"Whatthe", "what the"},
        {"Yessir", "yes sir"},
        {"Youllregretthat", "you'll regret that"},
        {"Solong", "so long"},
        {"Runaway", "run away"},
        {"Ohdear", "oh dear"},
        {"Revenge", "revenge"}};
    for (const auto& [n, t] : texts)
        if (n == name) return t;
    return name;
}

// The English-speaking packs only: a line's words must be what its speaker says.
inline const std::vector<std::string>& EnglishVoices(bool heldOut) {
    static const std::vector<std::string> dev = {"Default", "British", "Pirate", "HillBilly"};
    static const std::vector<std::string> held = {"Classic", "Mobster", "Surfer"};
    return heldOut ? held : dev;
}

// Lines of two to four recorded words of one speaker, with 80 to 250 ms between the words and 0.3
// to 2.5 s between the lines, as LayPhrases lays them, each line with its text.
struct VoiceLines {
    SpeechTrack speech;
    std::vector<std::string> texts;
};

inline VoiceLines LayVoiceLines(bool heldOut, const std::string& folder, unsigned seed, int lines) {
    const VoiceSet set{"English", EnglishVoices(heldOut), {}};
    VoiceTrack laid = LayPhrases(set, folder, seed, lines);
    VoiceLines t{std::move(laid.speech), {}};
    for (const std::vector<std::string>& names : laid.names) {
        std::string text;
        for (const std::string& name : names)
            text += (text.empty() ? "" : ", ") + WordText(name);
        text[0] = char(std::toupper(static_cast<unsigned char>(text[0])));
        t.texts.push_back(text + ".");
    }
    return t;
}

}  // namespace tle::bench
