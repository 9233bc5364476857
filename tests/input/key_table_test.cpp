// Which command each key asks for, in each state the key table names.
#include <gtest/gtest.h>

#include "input/key_table.h"

namespace tle::test {
namespace {

// Shift is the last argument, so Shift alone needs an explicit false for Ctrl, as in Key('Z',
// false, true).
KeyEvent Key(int code, bool ctrl = false, bool shift = false) {
    KeyEvent k;
    k.Key = code;
    k.Held.Ctrl = ctrl;
    k.Held.Shift = shift;
    return k;
}

TEST(KeyTable, EditingKeysWhileAFileIsOpen) {
    using C = KeyCommand;
    // Letters are given as capital character codes and share one number range with the vk
    // constants. The closing rows expect None, so a key that newly gains a command here fails the
    // test until its row is changed.
    const std::pair<int, C> rows[] = {
        {'S', C::MoveEarlier},
        {vk::Left, C::MoveEarlier},
        {'F', C::MoveLater},
        {vk::Right, C::MoveLater},
        {'D', C::OutLater},
        {vk::Down, C::OutLater},
        {vk::Clear, C::OutLater},
        {vk::Add, C::OutLater},
        {'E', C::OutEarlier},
        {vk::Up, C::OutEarlier},
        {vk::Numpad5, C::OutEarlier},
        {vk::Subtract, C::OutEarlier},
        {'R', C::NextRegion},
        {vk::Next, C::NextRegion},
        {'W', C::PrevRegion},
        {vk::Prior, C::PrevRegion},
        {'X', C::Shear},
        {'C', C::Joint},
        {vk::Back, C::Joint},
        {'V', C::MoveToHere},
        {vk::Insert, C::MoveToHere},
        {'N', C::MoveToHere},
        {'J', C::CutIn},
        {'K', C::CutOut},
        {'L', C::CutOut},
        {vk::Comma, C::Put1},
        {vk::Period, C::Get1},
        {vk::Delete, C::DelSub},
        {'Z', C::DelSub},
        {'U', C::DelSub},
        {'A', C::SeekBack},
        {'G', C::SeekForward},
        {vk::Space, C::PlayRegion},
        {vk::Return, C::PlayRegion},
        {'H', C::PlayRegion},
        {'Y', C::NextUnsure},
        {'B', C::None},
        {'P', C::None},
        {vk::F1, C::None},
        {vk::Tab, C::None},
    };
    for (int state : {5, 6, 7}) {
        // In order: the state, whether another window is open, the index of the subtitle in focus
        // (-1 for none) and the play modes.
        const KeyContext context{state, false, 2, {}};
        for (const auto& [code, command] : rows) {
            EXPECT_EQ(DecideKey(Key(code), context).Command, command)
                << std::hex << code << " state " << state;
            // The table does not care for held keys, except Ctrl on Z and Y.
            if (code != 'Z' && code != 'Y') {
                // Z and Y have to be left out: with both Ctrl and Shift held they give Redo, not
                // the command in their row.
                EXPECT_EQ(DecideKey(Key(code, true, true), context).Command, command) << std::hex << code;
            }
        }
    }
}

// J, K and L lose their cuts when the focus is -1, as there is no subtitle to cut. V asks for
// MoveToHere with or without a focus.
TEST(KeyTable, WithoutFocusTheCutKeysPlaceASubtitleAtThePlayCursor) {
    const KeyContext none{5, false, -1, {}};
    for (int code : std::initializer_list<int>{'J', 'K', 'L', 'V'})
        EXPECT_EQ(DecideKey(Key(code), none).Command, KeyCommand::MoveToHere) << char(code);
    EXPECT_EQ(DecideKey(Key('F'), none).Command, KeyCommand::MoveLater);  // the engine ignores it
}

TEST(KeyTable, PlayModeKeysClickThePictureShowingInEveryState) {
    struct Row {
        int code;
        PlayModes modes;
        ToolbarImage image;
    };
    // The picture depends on the modes as well as the key: 3 asks for kFish with just the first
    // mode on, and 4 asks for kHeadTail with the first two on. '2', '3' and '4' are the character
    // codes of the digit keys, not small numbers.
    const Row rows[] = {
        {'Q', {}, ToolbarImage::kDialog},
        {'2', {}, ToolbarImage::kDialog},
        {'O', {true, false, false}, ToolbarImage::kDialogOnly},
        {'3', {true, false, false}, ToolbarImage::kFish},
        {'4', {true, true, false}, ToolbarImage::kHeadTail},
        {'T', {}, ToolbarImage::kFlat},
        {'I', {true, false, true}, ToolbarImage::kLoop},
    };
    // States 0 and 1 belong here because these keys work there too, while the editing keys give
    // None in both.
    for (int state : {0, 1, 5, 7}) {
        for (const Row& r : rows) {
            const KeyDecision d = DecideKey(Key(r.code), {state, false, 0, r.modes});
            // The whole decision is compared, so the right command with the wrong picture still
            // fails.
            EXPECT_EQ(d, (KeyDecision{KeyCommand::ToolbarClick, r.image}))
                << char(r.code) << " state " << state;
        }
    }
}

TEST(KeyTable, NothingActsWithoutAFileOrWhileAnotherWindowIsOpen) {
    // An open window silences the toolbar keys Q and T too, although state 5 would otherwise allow
    // every key in this list.
    for (int code : std::initializer_list<int>{'F', 'J', 'Z', vk::Space, vk::Comma, 'Q', 'T'}) {
        EXPECT_EQ(DecideKey(Key(code), {5, true, 0, {}}).Command, KeyCommand::None) << char(code);
        EXPECT_EQ(DecideKey(Key('Z', true), {5, true, 0, {}}).Command, KeyCommand::None);
    }
    // Q and T are missing from this list on purpose: they still click their pictures in states 0
    // and 1.
    for (int state : {0, 1, 4})
        for (int code : std::initializer_list<int>{'F', 'J', 'Z', vk::Space, vk::Comma})
            EXPECT_EQ(DecideKey(Key(code), {state, false, 0, {}}).Command, KeyCommand::None) << char(code);
}

TEST(KeyTable, CtrlZAndYOnlyUndoAndRedo) {
    const KeyContext editing{5, false, 0, {}};
    EXPECT_EQ(DecideKey(Key('Z', true), editing).Command, KeyCommand::Undo);
    EXPECT_EQ(DecideKey(Key('Y', true), editing).Command, KeyCommand::Redo);
    // Shift turns Ctrl+Z from Undo into Redo, but leaves Ctrl+Y as Redo.
    EXPECT_EQ(DecideKey(Key('Z', true, true), editing).Command, KeyCommand::Redo);
    EXPECT_EQ(DecideKey(Key('Y', true, true), editing).Command, KeyCommand::Redo);
    // Shift without Ctrl does not change Z, which still deletes; it does change Y, as checked
    // below.
    EXPECT_EQ(DecideKey(Key('Z', false, true), editing).Command, KeyCommand::DelSub);
    EXPECT_EQ(DecideKey(Key('Z', true), {1, false, 0, {}}).Command, KeyCommand::None);
    // Without Ctrl, Y goes through the unsure lines: on to the next, with Shift back.
    EXPECT_EQ(DecideKey(Key('Y'), editing).Command, KeyCommand::NextUnsure);
    EXPECT_EQ(DecideKey(Key('Y', false, true), editing).Command, KeyCommand::PrevUnsure);
    EXPECT_EQ(DecideKey(Key('Y'), {1, false, 0, {}}).Command, KeyCommand::None);
}

}  // namespace
}  // namespace tle::test
