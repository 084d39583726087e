// The window tree and the message routing without a device: pre-order walks, anchors, hot keys,
// clicks, what reaches the game, and the event queue.
#include "engine3d/render/SceneController.h"
#include "engine3d/resources/IResourceBase.h"
#include "engine3d/ui/UIButton.h"
#include "engine3d/ui/UIFactories.h"
#include "engine3d/ui/UIFrameWork.h"
#include "engine3d/ui/UITextEdit.h"
#include "platform/win/Messages.h"
#include "platform/win/VirtualKeys.h"

#include <gtest/gtest.h>

#include <new>
#include <set>

namespace {

// Answers game-key queries from gameKeys and records each LockCursor call in order, so a test can
// check which keys the interface leaves to the game and how the cursor lock changed.
class FakePlayControl : public IPlayControl {
public:
    bool IsGameKey(uint32_t virtualKey) const override { return gameKeys.count(virtualKey) != 0; }
    void LockCursor(bool lock) override { locks.push_back(lock); }
    std::set<uint32_t> gameKeys;
    std::vector<bool> locks;
};

// Packs a point as mouse messages carry it, x in the low 16 bits and y in the high 16: At(250,
// 120) gives 120 * 65536 + 250.
win::LPARAM At(int x, int y) { return win::LPARAM((uint32_t(y) << 16) | uint32_t(x)); }

// The framework is one process-wide instance, so SetUp hands it this fixture's play control, and
// TearDown releases it, detaches that control before m_play is destroyed, and clears the scene and
// resource cache so no window or group reaches the next test.
class UIFrameWorkTest : public ::testing::Test {
protected:
    void SetUp() override { m_framework.SetPlayControl(&m_play); }
    void TearDown() override {
        m_framework.Release();
        m_framework.SetPlayControl(nullptr);
        SceneController::Instance().Release();
        CacheStorage<IResourceBase>::Instance().DeleteAll();
    }

    // The tests read true as the interface keeping the message and false as the message going on
    // to the game.
    bool Send(win::UINT message, win::WPARAM wParam, win::LPARAM lParam = 0) {
        return m_framework.MsgProc(nullptr, message, wParam, lParam);
    }

    // Drains the queue in the order PopEvent hands the events out.
    std::vector<UIEvent> Events() {
        std::vector<UIEvent> events;
        UIEvent event;
        while (m_framework.PopEvent(event))
            events.push_back(event);
        return events;
    }

    // A dialog at (100, 50), 200 x 100, with two buttons side by side in it.
    UIWindow* Dialog(UIButton*& left, UIButton*& right) {
        // Left and top anchors with offsets 100 and 50 place the dialog at (100, 50); Escape is
        // its hot key.
        UIWindow* dialog = m_framework.CreateUIWindow<UIWindow>(nullptr, true);
        EXPECT_TRUE(dialog->Create(UIWindow::AnchorLeft | UIWindow::AnchorTop, 100, 50, {0, 0, 200, 100}));
        dialog->SetId(40);
        dialog->SetHotKey(win::VK_ESCAPE);
        left = m_framework.CreateUIWindow<UIButton>(dialog, true);
        // Ten in from the dialog's left and 60 down: (110, 110).
        EXPECT_TRUE(left->CreateControl(UIWindow::AnchorLeft | UIWindow::AnchorTop, 10, 60, {0, 0, 80, 30}, 0, 0));
        left->SetId(41);
        left->SetHotKey('Y');
        right = m_framework.CreateUIWindow<UIButton>(dialog, true);
        // A right anchor puts it at 100 + 200 - 80 - 10 = 210, leaving 20 pixels between the
        // buttons.
        EXPECT_TRUE(right->CreateControl(UIWindow::AnchorRight | UIWindow::AnchorTop, 10, 60, {0, 0, 80, 30}, 0, 0));
        right->SetId(42);
        right->SetHotKey('N');
        // Buttons are offered messages while the interface is open only when their own open bit is set.
        left->SetState(UIWindow::StateOpen);
        right->SetState(UIWindow::StateOpen);
        // Hidden, so each test starts with the interface closed.
        dialog->SetVisible(false);
        // Layout applies the anchors, giving the button rectangles the click test checks.
        m_framework.Layout();
        return dialog;
    }

    UIFrameWork& m_framework = UIFrameWork::Instance();
    FakePlayControl m_play;
};

// root() is a sentinel, which Find also returns on a miss. A node inserted under another follows
// that node's earlier children, so the walk from the top visits 0 to 5 in order; inserted under
// the sentinel of a non-empty tree, it becomes the top with the old top as its child. ForEach runs
// in pre-order from its first node up to but not including its last, NextSkippingChildren gives
// the node after a subtree, and Erase takes the whole subtree, so 3 goes with 2.
TEST(CsTree, PreOrderInsertionUnderTheSentinelFindAndErase) {
    cstree<int> tree;
    EXPECT_TRUE(tree.empty());
    EXPECT_EQ(tree.Find(1), tree.root());
    auto* one = tree.Insert(tree.root(), 1);
    auto* two = tree.Insert(one, 2);
    tree.Insert(two, 3);
    auto* four = tree.Insert(one, 4);
    tree.Insert(four, 5);
    auto* zero = tree.Insert(tree.root(), 0);
    EXPECT_EQ(tree.top(), zero) << "under the sentinel of a non-empty tree: the new top";
    EXPECT_EQ(zero->child, one);
    std::vector<int> order;
    tree.ForEach(tree.top(), tree.root(), [&](int value) { order.push_back(value); });
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(tree.Find(4), four);
    EXPECT_EQ(tree.Find(9), tree.root());
    EXPECT_EQ(tree.NextSkippingChildren(two), four);
    order.clear();
    tree.ForEach(two, four, [&](int value) { order.push_back(value); });
    EXPECT_EQ(order, (std::vector<int>{2, 3}));
    tree.Erase(two);
    order.clear();
    tree.ForEach(tree.top(), tree.root(), [&](int value) { order.push_back(value); });
    EXPECT_EQ(order, (std::vector<int>{0, 1, 4, 5}));
    tree.Clear();
    EXPECT_TRUE(tree.empty());
}

// Its copy constructor throws std::bad_alloc while failNext is set, so an insert that copies the
// value can be made to fail.
struct Fragile {
    static inline bool failNext = false;
    int value = 0;
    Fragile() = default;
    explicit Fragile(int v) : value(v) {}
    Fragile(const Fragile& other) : value(other.value) {
        if (failNext)
            throw std::bad_alloc();
    }
    Fragile& operator=(const Fragile&) = default;
    bool operator==(const Fragile& other) const { return value == other.value; }
};

TEST(CsTree, AllocationFailureThrowsTheStandardExceptionAndChangesNothing) {
    cstree<Fragile> tree;
    auto* first = tree.Insert(tree.root(), Fragile(1));
    Fragile::failNext = true;
    EXPECT_THROW(tree.Insert(first, Fragile(2)), std::bad_alloc);
    // Cleared before anything else may copy a Fragile, so the checks below cannot throw.
    Fragile::failNext = false;
    // The failed insert leaves the tree as it was: no child under first and no node holding 2.
    EXPECT_EQ(first->child, nullptr);
    EXPECT_EQ(tree.Find(Fragile(1)), first);
    EXPECT_EQ(tree.Find(Fragile(2)), tree.root());
}

// Traced cases: 0x21 in a 600-high parent gives y = 600 - 96 - 3 = 501; 0x22 gives x = 640 - 100 -
// 10 = 530; 0x33 in the parent at (20, 30) gives x = 20 + (200 - 101) / 2 + 5 = 74 and y = 30 +
// (100 - 41) / 2 - 5 = 54; 0x00 keeps the rectangle and ignores the offsets.
TEST(UIWindowLayout, AnchorsPlaceTheWindowInItsParent) {
    struct Case {
        uint32_t flags;
        int32_t dx, dy;
        UIRect rect;
        UIRect parent;
        UIRect expected;
    };
    const Case cases[] = {
        {0x11, 3, 3, {0, 0, 191, 96}, {0, 0, 800, 600}, {3, 3, 191, 96}},
        {0x21, 3, 3, {0, 0, 191, 96}, {0, 0, 800, 600}, {3, 501, 191, 96}},
        {0x21, 3, 3, {0, 0, 191, 96}, {0, 0, 1024, 768}, {3, 669, 191, 96}},
        {0x22, 10, 20, {0, 0, 100, 50}, {0, 0, 640, 480}, {530, 410, 100, 50}},
        {0x22, 10, 20, {0, 0, 100, 50}, {0, 0, 1920, 1080}, {1810, 1010, 100, 50}},
        // Centred: (800 - 101) / 2 = 349 (signed division toward zero).
        {0x33, 0, 0, {0, 0, 101, 41}, {0, 0, 800, 600}, {349, 279, 101, 41}},
        {0x33, 5, -5, {0, 0, 101, 41}, {20, 30, 200, 100}, {74, 54, 101, 41}},
        // Wider than the parent: the centre rule goes negative toward zero.
        {0x33, 0, 0, {0, 0, 301, 41}, {0, 0, 200, 40}, {-50, 0, 301, 41}},
        // The parent's width and height, taken at every layout.
        {0x2211, 0, 0, {0, 0, 0, 0}, {0, 0, 1280, 720}, {0, 0, 1280, 720}},
        // No anchor: the place stays.
        {0x00, 9, 9, {7, 8, 10, 10}, {0, 0, 640, 480}, {7, 8, 10, 10}},
    };
    for (const Case& c : cases) {
        UIWindow window(nullptr);
        ASSERT_TRUE(window.Create(c.flags, c.dx, c.dy, c.rect));
        UICellObject cell;
        cell.Create({0, 0, 10, 10}, 0xFFFFFFFF, 0, 0, 1, 0);
        // Align moves added elements too, so the cell's rectangle and quad follow the window.
        window.AddElement(&cell);
        window.Align(c.parent);
        EXPECT_EQ(window.GetRect(), c.expected)
            << "flags " << std::hex << c.flags << std::dec << " parent " << c.parent.width << " x " << c.parent.height;
        EXPECT_EQ(cell.GetRect().x, c.expected.x) << "elements move with the window";
        EXPECT_EQ(cell.GetQuad()[0].y, float(c.expected.y));
    }
}

// A zero width or height fails unless the flags ask for automatic sizes, 0x1111 here; the window
// then grows to its elements' farthest edges: a reaches x 45 and b reaches y 50.
TEST(UIWindowLayout, CreateNeedsASizeAndAutomaticSizesGrowWithElements) {
    UIWindow window(nullptr);
    EXPECT_FALSE(window.Create(0x11, 0, 0, {0, 0, 0, 10}));
    EXPECT_FALSE(window.Create(0x11, 0, 0, {0, 0, 10, 0}));
    EXPECT_TRUE(window.Create(0x1111, 0, 0, {0, 0, 0, 0}));
    UICellObject a, b;
    a.Create({5, 5, 40, 10}, 0, 0, 0, 1, 0);
    b.Create({0, 20, 20, 30}, 0, 0, 0, 1, 0);
    window.AddElement(&a);
    window.AddElement(&b);
    EXPECT_EQ(window.GetRect(), (UIRect{0, 0, 45, 50}));
    UIButton button(nullptr);
    // A button without a size creates no cells, and SetTexture then returns false.
    EXPECT_FALSE(button.CreateControl(0x11, 0, 0, {0, 0, 0, 20}, 0, 0));
    EXPECT_EQ(button.GetCells(), nullptr) << "no cells without a size";
    EXPECT_FALSE(button.SetTexture(nullptr));
}

// While closed, a click is not offered and only the dialog's own hot key acts, not its button's
// 'Y'. Escape opens the dialog: the interface turns modal, the dialog's group is enabled, the
// cursor is unlocked once and a window-key event carries the dialog's id 40.
TEST_F(UIFrameWorkTest, ClosedInterfaceOffersOnlyKeysAndAHotKeyOpensItsWindow) {
    EXPECT_FALSE(Send(win::WM_KEYDOWN, win::VK_ESCAPE)) << "no window yet";
    UIButton *yes, *no;
    UIWindow* dialog = Dialog(yes, no);
    EXPECT_EQ(m_framework.GetDesktop()->GetRenderGroup()->GetTechnique(), "RenderUIElement");
    EXPECT_FALSE(m_framework.IsModal());

    EXPECT_FALSE(Send(win::WM_LBUTTONDOWN, 0, At(130, 125))) << "a click is not offered while closed";
    EXPECT_FALSE(yes->HasState(UIWindow::StatePressed));
    EXPECT_FALSE(Send(win::WM_KEYDOWN, 'Y')) << "a button's hot key needs its dialog open";
    EXPECT_TRUE(Events().empty());

    EXPECT_TRUE(Send(win::WM_KEYDOWN, win::VK_ESCAPE));
    EXPECT_TRUE(m_framework.IsModal());
    EXPECT_TRUE(dialog->HasState(UIWindow::StateOpen));
    EXPECT_TRUE(dialog->GetRenderGroup()->IsEnabled());
    EXPECT_EQ(m_play.locks, std::vector<bool>{false}) << "mouse look off";
    std::vector<UIEvent> events = Events();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].Type, UIEventWindowKey);
    EXPECT_EQ(events[0].Id, 40);

    // While open every key and mouse message is kept, and 'N' presses the right button, posting
    // its id 42.
    EXPECT_TRUE(Send(win::WM_KEYDOWN, 'Q')) << "while open nothing reaches the game";
    EXPECT_TRUE(Send(win::WM_MOUSEMOVE, 0, At(5, 5)));
    EXPECT_TRUE(Send(win::WM_KEYDOWN, 'N'));
    events = Events();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].Type, UIEventButton);
    EXPECT_EQ(events[0].Id, 42);

    // Closing locks the cursor again, so the recorded calls read false then true.
    m_framework.CloseWindow(dialog);
    EXPECT_FALSE(m_framework.IsModal());
    EXPECT_FALSE(dialog->GetRenderGroup()->IsEnabled());
    EXPECT_EQ(m_play.locks, (std::vector<bool>{false, true}));
    EXPECT_FALSE(Send(win::WM_KEYDOWN, 'Q')) << "closed again: the game gets its keys";
}

// Pressing swaps the button's shown cell from 0 to 1; releasing over it posts its id and shows
// cell 0 again. Moving out while pressed cancels the press, so the later release posts nothing.
TEST_F(UIFrameWorkTest, ClicksGoToTheButtonUnderTheMouseAndAPressMovedOutIsCancelled) {
    UIButton *yes, *no;
    UIWindow* dialog = Dialog(yes, no);
    m_framework.OpenWindow(dialog);
    EXPECT_EQ(yes->GetRect(), (UIRect{110, 110, 80, 30}));
    EXPECT_EQ(no->GetRect(), (UIRect{210, 110, 80, 30}));

    EXPECT_TRUE(Send(win::WM_LBUTTONDOWN, 0, At(250, 120)));
    EXPECT_TRUE(no->HasState(UIWindow::StatePressed));
    EXPECT_FALSE(yes->HasState(UIWindow::StatePressed));
    EXPECT_TRUE(no->GetCells()->GetCell(1)->IsEnabled());
    EXPECT_FALSE(no->GetCells()->GetCell(0)->IsEnabled());
    EXPECT_TRUE(Send(win::WM_LBUTTONUP, 0, At(250, 120)));
    std::vector<UIEvent> events = Events();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].Id, 42);
    EXPECT_TRUE(no->GetCells()->GetCell(0)->IsEnabled());

    // Press, move out, release: nothing.
    Send(win::WM_LBUTTONDOWN, 0, At(150, 120));
    Send(win::WM_MOUSEMOVE, 0, At(20, 20));
    EXPECT_FALSE(yes->HasState(UIWindow::StatePressed));
    Send(win::WM_LBUTTONUP, 0, At(150, 120));
    EXPECT_TRUE(Events().empty());

    // The right and bottom edges count as inside.
    Send(win::WM_LBUTTONDOWN, 0, At(190, 140));
    Send(win::WM_LBUTTONUP, 0, At(190, 140));
    events = Events();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].Id, 41);
    Send(win::WM_LBUTTONDOWN, 0, At(191, 140));
    EXPECT_FALSE(yes->HasState(UIWindow::StatePressed));

    // A closed window's subtree is skipped while the interface is open.
    UIWindow* other = m_framework.CreateUIWindow<UIWindow>(nullptr, true);
    ASSERT_TRUE(other->Create(0x11, 0, 0, {0, 0, 50, 50}));
    m_framework.OpenWindow(other);
    EXPECT_FALSE(dialog->HasState(UIWindow::StateOpen)) << "opening one top-level window closes the others";
    EXPECT_FALSE(dialog->GetRenderGroup()->IsEnabled());
    EXPECT_TRUE(Send(win::WM_LBUTTONDOWN, 0, At(150, 120)));
    EXPECT_FALSE(yes->HasState(UIWindow::StatePressed));
    EXPECT_EQ(m_framework.GetTopWindow(yes), dialog);
    EXPECT_EQ(m_framework.GetTopWindow(dialog), dialog);
}

// With no window open, the chat field and the game both get each message, so every Send returns
// false.
TEST_F(UIFrameWorkTest, TypingDuringPlayReachesTheChatFieldAndTheGameAlike) {
    UIWindow* chat = m_framework.CreateUIWindow<UIWindow>(nullptr, false);
    ASSERT_TRUE(chat->Create(0x21, 3, 3, {0, 0, 191, 96}));
    UITextEdit* field = m_framework.CreateUIWindow<UITextEdit>(chat, true);
    ASSERT_TRUE(field->CreateControl(0x21, 0, 0, {0, 0, 191, 16}, 256, 16));
    field->SetId(5);
    // 'W' as a game key keeps the typed 'w' out of the field and VK_LEFT moves no caret, while
    // VK_HOME, no game key, moves the caret to 0.
    m_play.gameKeys = {win::VK_LEFT, win::VK_RIGHT, 'W'};
    // Each character message carries its scan code in bits 16 to 23 of lParam.
    const win::LPARAM scanH = win::LPARAM(0x23) << 16, scanW = win::LPARAM(0x11) << 16;

    EXPECT_FALSE(Send(win::WM_CHAR, 'h', scanH)) << "typed, and the game sees it too";
    EXPECT_FALSE(Send(win::WM_CHAR, 'w', scanW));
    EXPECT_EQ(field->GetText(), "h") << "the character of a game key is not typed";
    EXPECT_FALSE(Send(win::WM_KEYDOWN, win::VK_LEFT)) << "the game's aiming key";
    EXPECT_EQ(field->GetCaret(), 1) << "aiming does not move the caret";
    EXPECT_FALSE(Send(win::WM_KEYDOWN, win::VK_HOME));
    EXPECT_EQ(field->GetCaret(), 0) << "an editing key that is no game key still edits";
    // Return posts a text event with the field's id and text and then empties the field; the
    // interface stays non-modal.
    EXPECT_FALSE(Send(win::WM_KEYDOWN, win::VK_RETURN));
    EXPECT_FALSE(m_framework.IsModal());
    std::vector<UIEvent> events = Events();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].Type, UIEventText);
    EXPECT_EQ(events[0].Id, 5);
    EXPECT_EQ(events[0].Text, "h");
    EXPECT_EQ(field->GetText(), "");
}

// PostEvent queues events first in, first out and takes any type number; PopEvent returns false
// once the queue is empty.
TEST_F(UIFrameWorkTest, EventsComeOutInTheOrderPosted) {
    UIEvent event;
    EXPECT_FALSE(m_framework.PopEvent(event));
    m_framework.PostEvent({UIEventButton, 1, "", 0});
    m_framework.PostEvent({4, 8, "Bot Master: good shot", 0});
    m_framework.PostEvent({UIEventText, 5, "thanks", 0});
    m_framework.PostEvent({5, 2, "", 1});
    std::vector<UIEvent> events = Events();
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0].Type, UIEventButton);
    EXPECT_EQ(events[1].Text, "Bot Master: good shot");
    EXPECT_EQ(events[2].Text, "thanks");
    EXPECT_EQ(events[3].Param, 1);
    EXPECT_FALSE(m_framework.PopEvent(event));
}

}  // namespace
