// The 3D module end to end: the lobby's real end of the link (NetDirector) in this process starts
// "Kestrine.bin" of the installation offscreen with a start-up record and a test-mode script, and reads
// back the module's report, the link messages it sends and its exit code.
#include "online/module/NetDirector.h"

#include "gamelink/LinkMessage.h"
#include "platform/image/ImageDecoder.h"
#include "platform/sys/Clock.h"
#include "platform/sys/Guid.h"
#include "platform/sys/Process.h"
#include "platform/win/MessageWindow.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

namespace {

namespace fs = std::filesystem;

// What the lobby's side heard, in order: "over <reason> <won>", "turn result", "closed <normal>", ...
struct RecordingHandler : NetDirectorHandler {
    void SendChat(const std::string&) override {}
    void FinishGame(const GameFinish& finish) override {
        finishes.push_back(finish);
        events.push_back("over " + std::to_string(finish.Reason) + " " + std::to_string(finish.Won));
        // The lobby client answers a finished game with its own end of game, which the module shows.
        if (answerFinish)
            NetDirector::Instance().SendGameOver(finish);
    }
    void KeepTurnResult(const ModuleMessagePacket&) override { events.push_back("turn result"); }
    void SendGameData(const ModuleMessagePacket&) override {}
    void On3DModuleClosed(bool normal) override {
        closed.push_back(normal);
        events.push_back(std::string("closed ") + (normal ? "1" : "0"));
    }
    void On3DModuleChat(const std::string&) override {}

    size_t Count(const std::string& event) const { return size_t(std::count(events.begin(), events.end(), event)); }

    bool answerFinish = true;
    std::vector<std::string> events;
    std::vector<GameFinish> finishes;
    std::vector<bool> closed;
};

std::string NewLinkId() {
    sys::Guid guid;
    sys::CreateGuid(&guid);
    return sys::GuidToString(guid);
}

std::string BuildFolder() { return std::string(PV_BIN_DIR) + "/.."; }

InitialData Record(uint32_t gameKind, uint32_t playMode, const char* opponent) {
    InitialData record = InitialData::ModuleDefault();
    record.GameKind = gameKind;
    record.PlayMode = playMode;
    InitialData::SetName(record.PlayerAName, "Alice");
    InitialData::SetName(record.PlayerBName, opponent);
    record.RoomStyle = 0;
    for (size_t i = 0; i < InitialData::RackSize; ++i)
        record.RackSequence[i] = static_cast<uint32_t>(7919 * (i + 3) % 32768);
    return record;
}

// The mean colour of the 9 x 9 pixels around (x, y) of a picture the module wrote.
struct Colour {
    int r = 0, g = 0, b = 0;
};

Colour MeanColour(const image::DecodedImage& picture, uint32_t x, uint32_t y) {
    Colour sum;
    for (uint32_t py = y - 4; py <= y + 4; ++py)
        for (uint32_t px = x - 4; px <= x + 4; ++px) {
            const uint8_t* p = &picture.rgba[(size_t(py) * picture.width + px) * 4];
            sum.r += p[0], sum.g += p[1], sum.b += p[2];
        }
    return {sum.r / 81, sum.g / 81, sum.b / 81};
}

bool ReadPicture(const std::string& path, image::DecodedImage& picture) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return image::DecodeImage(bytes.data(), bytes.size(), picture) && picture.width == 1024 && picture.height == 768;
}

class ModuleProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_folder = fs::temp_directory_path() / ("pv module " + NewLinkId());
        fs::create_directories(m_folder);
        const fs::path dist = PV_DIST_DIR;
        // The installation's data, linked: the meshes the first start builds are kept there for the next starts
        // (the cases run one at a time), so later starts stay well within the lobby's wait for the module.
        for (const char* entry : {"Kestrine.bin", "BuilderData", "Fonts", "Images", "GameHelp.txt", "Version.xml"})
            if (fs::exists(dist / entry))
                fs::create_symlink(dist / entry, m_folder / entry);
        m_previous = fs::current_path();
        fs::current_path(m_folder);
        setenv("PV_RUNNING_COPY_DIR", m_folder.c_str(), 1);
        setenv("PV_MODULE_SCRIPT", (m_folder / "script.txt").c_str(), 1);
        setenv("PV_MODULE_REPORT", (m_folder / "report.txt").c_str(), 1);
        setenv("PV_MODULE_CLOCK", "4", 1);
        Director().SetHandler(&m_handler);
    }

    void TearDown() override {
        PumpUntil([&] { return !Director().IsRunning(); }, 30);
        unsetenv("PV_MODULE_SEED");
        Director().SetHandler(nullptr);
        fs::current_path(m_previous);
        if (m_pid > 0 && kill(m_pid, 0) == 0)
            kill(m_pid, SIGKILL);
        fs::remove_all(m_folder);
    }

    static NetDirector& Director() { return NetDirector::Instance(); }

    // Serves the link like the lobby's idle loop until `done`; the deadline keeps a broken module from
    // hanging the test.
    bool PumpUntil(const std::function<bool()>& done, int seconds) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            win::MessageWindow::PumpAll(10);
            Director().KeepAlive();
        }
        return true;
    }

    void WriteScript(const std::vector<std::string>& lines) {
        std::ofstream out(m_folder / "script.txt");
        for (const std::string& line : lines)
            out << line << '\n';
    }

    std::vector<std::string> ReportLines() const {
        std::ifstream in(m_folder / "report.txt");
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }

    // The first report line that starts with `prefix`; empty when none.
    std::string ReportLine(const std::string& prefix) const {
        for (const std::string& line : ReportLines())
            if (line.rfind(prefix, 0) == 0)
                return line;
        return {};
    }

    // The driver's shots as the rules judged them, in order.
    std::vector<std::string> ShotLines() const {
        std::vector<std::string> shots;
        for (const std::string& line : ReportLines())
            if (line.rfind("shot by ", 0) == 0)
                shots.push_back(line);
        return shots;
    }

    bool AwaitReport(const std::string& prefix, int seconds) {
        return PumpUntil([&] { return !ReportLine(prefix).empty(); }, seconds);
    }

    void Start(const InitialData& record) {
        m_record = record;
        ASSERT_TRUE(Director().Start(m_linkId, &m_record));
        ASSERT_TRUE(AwaitReport("window shown", 120)) << Dump();
        std::istringstream shown(ReportLine("window shown"));
        std::string word;
        shown >> word >> word >> m_pid;
    }

    bool AwaitClosed(int seconds) {
        return PumpUntil([&] { return !Director().IsRunning(); }, seconds);
    }

    std::string Dump() const {
        std::string text = "report:\n";
        for (const std::string& line : ReportLines())
            text += "  " + line + "\n";
        text += "link:";
        for (const std::string& event : m_handler.events)
            text += " [" + event + "]";
        return text;
    }

    static std::string Picture(const char* name) { return BuildFolder() + "/" + name; }

    RecordingHandler m_handler;
    std::string m_linkId = NewLinkId();
    InitialData m_record{};
    pid_t m_pid = -1;
    fs::path m_folder, m_previous;
};

TEST_F(ModuleProgramTest, APracticeShotThenTheGamePlayedToItsEnd) {
    WriteScript({"snapshot " + Picture("game3d_module_intro.png"), "await turn 120000", "report",
                 "snapshot " + Picture("game3d_module_aiming.png"), "shoot 1 6000", "await rest 120000", "report",
                 "await moving 1000", "play 900000", "await over 1000", "await rest 60000",
                 "snapshot " + Picture("game3d_module_end.png"), "report", "close"});
    ASSERT_NO_FATAL_FAILURE(Start(Record(GameKindNineBall, PlayModePractice, "Bob")));
    ASSERT_TRUE(AwaitClosed(1200)) << Dump();
    const std::vector<std::string> report = ReportLines();
    EXPECT_EQ(ReportLine("snapshot failed"), "") << Dump();
    EXPECT_NE(ReportLine("snapshot " + Picture("game3d_module_intro.png")), "") << Dump();
    EXPECT_EQ(ReportLine("shoot 1"), "shoot 1 struck") << Dump();
    // A shot that rolled to rest before the script looked still counts as moving: at a fast clock one slow
    // frame can carry all of it.
    EXPECT_EQ(ReportLine("timeout"), "") << Dump();
    // Before the break all ten balls stand; after it the turn is over and the balls rest.
    std::vector<std::string> states;
    for (const std::string& line : report)
        if (line.rfind("state ", 0) == 0)
            states.push_back(line);
    ASSERT_EQ(states.size(), 3u) << Dump();
    EXPECT_NE(states[0].find("over=0 current=0 remote=0 computer=0 moving=0 intro=0 placement=2 onTable=10"),
              std::string::npos)
        << states[0];
    EXPECT_NE(states[1].find("moving=0"), std::string::npos) << states[1];
    EXPECT_NE(ReportLine("played to the end"), "") << Dump();
    EXPECT_NE(states[2].find("over=1"), std::string::npos) << states[2];
    // The aiming view: green cloth ahead, the cue's light wood below the cue ball, and the display's
    // hit-point marker (its red dot) in the lower right corner over the cloth.
    image::DecodedImage aiming;
    ASSERT_TRUE(ReadPicture(Picture("game3d_module_aiming.png"), aiming));
    const Colour cloth = MeanColour(aiming, 700, 500), cue = MeanColour(aiming, 512, 730),
                 hitDot = MeanColour(aiming, 983, 597);
    EXPECT_GT(cloth.g, cloth.r + 60) << cloth.r << " " << cloth.g << " " << cloth.b;
    EXPECT_GT(cue.r, 200) << cue.r << " " << cue.g << " " << cue.b;
    EXPECT_GT(cue.r, cue.b + 30) << cue.r << " " << cue.g << " " << cue.b;
    EXPECT_GT(hitDot.r, hitDot.g + 50) << hitDot.r << " " << hitDot.g << " " << hitDot.b;
    // A practice game sends no result; the module says goodbye.
    EXPECT_EQ(m_handler.finishes.size(), 0u) << Dump();
    EXPECT_EQ(m_handler.closed, std::vector<bool>{true}) << Dump();
}

// The ball numbers a shot line lists after `word`, up to the next "|".
std::vector<uint32_t> ListedBalls(const std::string& line, const std::string& word) {
    const size_t at = line.find(" " + word);
    std::vector<uint32_t> balls;
    if (at == std::string::npos)
        return balls;
    std::istringstream numbers(line.substr(at + word.size() + 1, line.find('|', at) - at - word.size() - 1));
    for (uint32_t ball = 0; numbers >> ball;)
        balls.push_back(ball);
    return balls;
}

bool Lists(const std::vector<uint32_t>& balls, uint32_t ball) {
    return std::find(balls.begin(), balls.end(), ball) != balls.end();
}

TEST_F(ModuleProgramTest, ASnookerFramePlayedToItsEndFromTheDWithAFreeBall) {
    // A fixed seed settles the rack and offsets the re-spotted balls alike in every run: the same frame.
    setenv("PV_MODULE_SEED", "2718", 1);
    // Alice opens from the D, set down straight behind the brown, and rolls into it: a foul that leaves
    // Bob snookered behind the brown, blue and pink, so he gets a free ball. Then both play to the end.
    WriteScript({"await turn 120000", "place 18 0 90", "shoot 18 400", "await turn 120000",
                 "snapshot " + Picture("game3d_module_snooker_opening.png"), "play 1500000", "await over 1000",
                 "await rest 60000", "snapshot " + Picture("game3d_module_snooker_end.png"), "report", "close"});
    ASSERT_NO_FATAL_FAILURE(Start(Record(GameKindSnooker, PlayModePractice, "Bob")));
    ASSERT_TRUE(AwaitClosed(2400)) << Dump();
    EXPECT_EQ(ReportLine("place 18"), "place 18 set down") << Dump();
    EXPECT_EQ(ReportLine("snapshot failed"), "") << Dump();
    const std::vector<std::string> shots = ShotLines();
    // Two players who pot now and then clear the table in well under a hundred shots each.
    ASSERT_GE(shots.size(), 3u) << Dump();
    EXPECT_LE(shots.size(), 150u) << Dump();
    EXPECT_EQ(shots[0].rfind("shot by A: first 18 potted | FOUL - SNOOKERED | Object: (FREE) RED ball |", 0), 0u)
        << shots[0];
    EXPECT_NE(shots[0].find("pointsA=0 pointsB=4 "), std::string::npos) << shots[0];
    // Bob takes the free ball on a colour, which stands in for a red: no foul.
    EXPECT_EQ(shots[1].rfind("shot by B: first ", 0), 0u) << shots[1];
    EXPECT_GE(ListedBalls(shots[1], "first").at(0), 16u) << shots[1];
    EXPECT_EQ(shots[1].find("FOUL"), std::string::npos) << shots[1];

    size_t redsPotted = 0, coloursRespotted = 0, fouls = 0;
    for (const std::string& shot : shots) {
        const std::vector<uint32_t> potted = ListedBalls(shot, "potted"), table = ListedBalls(shot, "table");
        const bool foul = shot.find("FOUL") != std::string::npos;
        fouls += foul ? 1 : 0;
        for (uint32_t ball : potted) {
            redsPotted += !foul && ball >= 1 && ball <= 15 ? 1 : 0;
            // A colour potted while reds are left comes back to the table.
            coloursRespotted += ball >= 16 && Lists(table, ball) && Lists(table, 0) ? 1 : 0;
        }
    }
    EXPECT_GE(redsPotted, 5u) << Dump();
    EXPECT_GE(coloursRespotted, 2u) << Dump();
    EXPECT_GE(fouls, 2u) << Dump();
    // The last shot ends the frame on the black, the colours cleared in their order.
    EXPECT_NE(ReportLine("played to the end after " + std::to_string(shots.size() - 1) + " shots"), "") << Dump();
    const std::string& last = shots.back();
    EXPECT_NE(last.find("state over=1"), std::string::npos) << last;
    EXPECT_EQ(ListedBalls(last, "potted"), std::vector<uint32_t>{21}) << last;
    EXPECT_EQ(ListedBalls(last, "table"), std::vector<uint32_t>{0}) << last;
    EXPECT_NE(ReportLine("state over=1"), "") << Dump();

    // The result box in the middle of the end picture: its dark panel where the cloth was, green beside it.
    image::DecodedImage end;
    ASSERT_TRUE(ReadPicture(Picture("game3d_module_snooker_end.png"), end));
    const Colour box = MeanColour(end, 512, 480), cloth = MeanColour(end, 850, 450);
    EXPECT_LT(box.g, 90) << box.r << " " << box.g << " " << box.b;
    EXPECT_GT(cloth.g, cloth.r + 60) << cloth.r << " " << cloth.g << " " << cloth.b;
    // A practice frame sends no result; the module says goodbye.
    EXPECT_EQ(m_handler.finishes.size(), 0u) << Dump();
    EXPECT_EQ(m_handler.closed, std::vector<bool>{true}) << Dump();
}

TEST_F(ModuleProgramTest, AGameAgainstBotExpertRunsToItsEndAndTheLobbyHearsOfIt) {
    WriteScript({"await turn 120000", "shoot 1 6000", "play 900000", "await over 1000", "await rest 60000",
                 "snapshot " + Picture("game3d_module_bot_end.png"), "report", "close"});
    ASSERT_NO_FATAL_FAILURE(Start(Record(GameKindNineBall, PlayModeComputer, "Bot Expert")));
    ASSERT_TRUE(AwaitClosed(1200)) << Dump();
    EXPECT_NE(ReportLine("played to the end"), "") << Dump();
    EXPECT_NE(ReportLine("state over=1"), "") << Dump();
    // Every shot's turn result went to the lobby; the end of game once, answered by the lobby, then the goodbye.
    EXPECT_GE(m_handler.Count("turn result"), 2u) << Dump();
    ASSERT_EQ(m_handler.finishes.size(), 1u) << Dump();
    EXPECT_TRUE(m_handler.finishes[0].Reason == EndPlayed || m_handler.finishes[0].Reason == EndFouls) << Dump();
    EXPECT_EQ(m_handler.events.back(), "closed 1") << Dump();
}

// Online, the fifth illegal opening in a row loses the game. After four soft ones the driver's own play
// breaks the rack open, so that a whole game it plays gets past the break.
TEST_F(ModuleProgramTest, ThePlayBreaksARackThatFourSoftOpeningsLeftClosed) {
    // With this seed's rack a pot played into it from the ball in hand is the fifth illegal opening.
    setenv("PV_MODULE_SEED", "7", 1);
    std::vector<std::string> script = {"await turn 120000"};
    for (int opening = 0; opening < 4; ++opening)
        script.insert(script.end(), {"shoot 1 300", "await rest 120000", "await turn 120000"});
    script.insert(script.end(), {"play 120000 1", "await rest 120000", "report", "close"});
    WriteScript(script);
    ASSERT_NO_FATAL_FAILURE(Start(Record(GameKindPool, PlayModeOnline, "Bob")));
    ASSERT_TRUE(AwaitClosed(600)) << Dump();
    const std::vector<std::string> shots = ShotLines();
    ASSERT_EQ(shots.size(), 5u) << Dump();
    for (size_t opening = 0; opening < 4; ++opening)
        EXPECT_NE(shots[opening].find("| REBREAK |"), std::string::npos) << shots[opening];
    EXPECT_EQ(shots[4].find("REBREAK"), std::string::npos) << shots[4];
    EXPECT_NE(shots[4].find("state over=0"), std::string::npos) << shots[4];
    EXPECT_NE(ReportLine("played 1 shots"), "") << Dump();
}

struct CloseCase {
    const char* name;
    uint32_t playMode;
    const char* opponent;
    bool forfeits;
};

void PrintTo(const CloseCase& c, std::ostream* out) { *out << c.name; }

class ClosingMidGame : public ModuleProgramTest, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(ClosingMidGame, ForfeitsOnlyAnOnlineGame) {
    WriteScript({"await drawn 120000", "report", "close"});
    ASSERT_NO_FATAL_FAILURE(Start(Record(GameKindPool, GetParam().playMode, GetParam().opponent)));
    ASSERT_TRUE(AwaitClosed(120)) << Dump();
    const std::vector<std::string> expected =
        GetParam().forfeits ? std::vector<std::string>{"over 1 0", "closed 1"} : std::vector<std::string>{"closed 1"};
    EXPECT_EQ(m_handler.events, expected) << Dump();
}

INSTANTIATE_TEST_SUITE_P(PlayModes, ClosingMidGame,
                         ::testing::Values(CloseCase{"online", PlayModeOnline, "Bob", true},
                                           CloseCase{"computer", PlayModeComputer, "Bot Expert", true},
                                           CloseCase{"practice", PlayModePractice, "Bob", false},
                                           CloseCase{"watched", PlayModeSpectator, "Bob", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ModuleProgramTest, ClosingAfterTheEndSendsNoSecondGameOver) {
    WriteScript({"await turn 120000", "await over 60000", "report", "close"});
    ASSERT_NO_FATAL_FAILURE(Start(Record(GameKindPool, PlayModeOnline, "Bob")));
    // The opponent surrendered: the lobby tells the module, which shows the end.
    Director().SendGameOver(GameFinish{true, EndSurrender, 0, 0});
    ASSERT_TRUE(AwaitClosed(180)) << Dump();
    EXPECT_NE(ReportLine("state over=1"), "") << Dump();
    EXPECT_EQ(m_handler.events, std::vector<std::string>{"closed 1"}) << Dump();
}

TEST_F(ModuleProgramTest, ADeviceLostForAFewSecondsTwiceKeepsTheOnlineGame) {
    // Each loss lasts about five seconds of failed frames; the second follows the first at once.
    WriteScript({"await turn 120000", "lose-device 34", "await device 60000", "lose-device 34", "await device 60000",
                 "report", "close"});
    ASSERT_NO_FATAL_FAILURE(Start(Record(GameKindPool, PlayModeOnline, "Bob")));
    ASSERT_TRUE(AwaitClosed(240)) << Dump();
    EXPECT_NE(ReportLine("state over=0"), "") << Dump();
    // The only end of game is the one of closing the window afterwards.
    EXPECT_EQ(m_handler.events, (std::vector<std::string>{"over 1 0", "closed 1"})) << Dump();
}

TEST_F(ModuleProgramTest, AStalledLobbyNeitherStopsTheFramesNorLosesTheTurnResult) {
    WriteScript({"await turn 120000", "shoot 1 6000", "await rest 120000", "report", "await answered 120000", "close"});
    ASSERT_NO_FATAL_FAILURE(Start(Record(GameKindPool, PlayModeOnline, "Bob")));
    ASSERT_TRUE(AwaitReport("shoot 1", 120)) << Dump();
    ASSERT_EQ(ReportLine("shoot 1"), "shoot 1 struck") << Dump();
    // The lobby takes no message while the shot plays out and its turn result is sent: the module's
    // frames go on, so the balls come to rest within a fraction of a send's give-up time.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (ReportLine("state").empty() && std::chrono::steady_clock::now() < deadline)
        sys::SleepMs(20);
    EXPECT_NE(ReportLine("state"), "") << Dump();
    ASSERT_TRUE(AwaitClosed(120)) << Dump();
    // Once the lobby serves its link again, the turn result arrives, once.
    EXPECT_EQ(m_handler.Count("turn result"), 1u) << Dump();
    EXPECT_EQ(m_handler.events.back(), "closed 1") << Dump();
}

TEST_F(ModuleProgramTest, AFailureInsideTheGameShowsTheUpdateBoxAndShutsDownInFull) {
    WriteScript({"await turn 120000", "throw", "close"});
    ASSERT_NO_FATAL_FAILURE(Start(Record(GameKindPool, PlayModeOnline, "Bob")));
    ASSERT_TRUE(AwaitClosed(120)) << Dump();
    // The goodbye goes out during the shutdown; the exit code is reported after it.
    ASSERT_TRUE(AwaitReport("exit", 60)) << Dump();
    EXPECT_EQ(ReportLine("message box"), "message box PellowVuva Billiards Software Update") << Dump();
    EXPECT_EQ(ReportLine("exit"), "exit -2") << Dump();
    // The whole shutdown ran: the unfinished online game is surrendered, then the goodbye.
    EXPECT_EQ(m_handler.events, (std::vector<std::string>{"over 1 0", "closed 1"})) << Dump();
}

TEST_F(ModuleProgramTest, WithoutALobbyItEndsWithMinusOneAndNoWindow) {
    WriteScript({"close"});
    sys::Process module;
    ASSERT_TRUE(module.Start((m_folder / "Kestrine.bin").string(), {}, m_folder.string()));
    int code = sys::Process::StillActive;
    PumpUntil([&] { return module.GetExitCode(&code) && code != sys::Process::StillActive; }, 120);
    EXPECT_EQ(code, -1);
    EXPECT_NE(ReportLine("no link to the lobby client"), "");
    EXPECT_EQ(ReportLine("exit"), "exit -1");
    EXPECT_EQ(ReportLine("window shown"), "");
}

TEST_F(ModuleProgramTest, ASecondCopyEndsWithZeroAndBringsTheFirstToTheFront) {
    // The first copy stays until the second has ended.
    const std::string secondEnded = (m_folder / "second-ended").string();
    WriteScript({"await turn 120000", "awaitfile " + secondEnded + " 120000", "close"});
    ASSERT_NO_FATAL_FAILURE(Start(Record(GameKindPool, PlayModePractice, "Bob")));
    sys::Process second;
    ASSERT_TRUE(second.Start((m_folder / "Kestrine.bin").string(), {m_linkId}, m_folder.string()));
    int code = sys::Process::StillActive;
    PumpUntil([&] { return second.GetExitCode(&code) && code != sys::Process::StillActive; }, 120);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(ReportLine("second copy"), "second copy: the running copy came to the front") << Dump();
    EXPECT_EQ(ReportLine("exit"), "exit 0") << Dump();
    std::ofstream(secondEnded) << "ended\n";
    ASSERT_TRUE(AwaitClosed(120)) << Dump();
    EXPECT_EQ(m_handler.events, std::vector<std::string>{"closed 1"}) << Dump();
}

TEST_F(ModuleProgramTest, AFatalSignalEndsWithMinusTwoAtOnce) {
    WriteScript({"await turn 120000", "wait 600000"});
    ASSERT_NO_FATAL_FAILURE(Start(Record(GameKindPool, PlayModeOnline, "Bob")));
    ASSERT_GT(m_pid, 0);
    ASSERT_EQ(kill(m_pid, SIGSEGV), 0);
    int status = 0;
    ASSERT_EQ(waitpid(m_pid, &status, 0), m_pid);
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(static_cast<int8_t>(WEXITSTATUS(status)), -2);
    m_pid = -1;
    // No shutdown ran, so no goodbye came: the lobby's end finds the module gone and ends the game as
    // terminated itself.
    ASSERT_TRUE(AwaitClosed(60)) << Dump();
    EXPECT_EQ(m_handler.events, (std::vector<std::string>{"over 5 0", "closed 0"})) << Dump();
}

}  // namespace
