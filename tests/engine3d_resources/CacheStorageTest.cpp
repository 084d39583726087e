// Named stores: duplicates refused, walk order, the effect first, walks that stop at a failing
// resource, address keys apart from name keys, refused registrations reported and freed.
#include "engine3d/resources/CacheStorage.h"
#include "engine3d/resources/ResourceController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Plain item for the store tests; its id tells which node a lookup returned.
struct Node {
    int id = 0;
};

using NodeStore = CacheStorage<Node>;

// Resource that appends "name.Method" to a shared log on each of its four calls and answers every
// call with the opposite of fails. One instance can make a walk fail at a chosen place, and the
// log shows how far the walk got.
class RecordingResource : public IResourceBase {
public:
    RecordingResource(std::vector<std::string>& log, std::string name, bool fails)
        : m_log(log), m_name(std::move(name)), m_fails(fails) {}
    bool Restore() override { return Record("Restore"); }
    bool Create() override { return Record("Create"); }
    bool Invalidate() override { return Record("Invalidate"); }
    bool Release() override { return Record("Release"); }

private:
    bool Record(const char* what) {
        m_log.push_back(m_name + "." + what);
        return !m_fails;
    }
    std::vector<std::string>& m_log;
    std::string m_name;
    bool m_fails;
};

class CacheStorageTest : public ::testing::Test {
protected:
    // The stores are process-wide singletons, so each test empties both. Nodes and resources added
    // with new are left to DeleteAll, while stack objects appear only in additions that are
    // expected to be refused.
    void TearDown() override {
        NodeStore::Instance().DeleteAll();
        CacheStorage<IResourceBase>::Instance().DeleteAll();
    }
    Node m_a{1}, m_b{2}, c_{3};
};

// Of the adds after the first two, only "abcde" is accepted, so Count ends at 3. Refused are a
// pointer already stored, a name already taken, null, and a name whose hash is already taken.
TEST_F(CacheStorageTest, DuplicateItemsAndTakenKeysAreRefused) {
    NodeStore& store = NodeStore::Instance();
    EXPECT_TRUE(store.Add(new Node{1}, "first", false));
    Node* second = new Node{2};
    EXPECT_TRUE(store.Add(second, "second", false));
    EXPECT_FALSE(store.Add(second, "third", false)) << "the same item twice";
    Node third{3};
    EXPECT_FALSE(store.Add(&third, "first", false)) << "a name already taken";
    EXPECT_FALSE(store.Add(nullptr, "null", false));
    // "abcde" and "ebcda" share one NameHash: the first character wraps round into the last byte.
    ASSERT_EQ(NameHash("abcde"), NameHash("ebcda"));
    EXPECT_TRUE(store.Add(new Node{4}, "abcde", false));
    EXPECT_FALSE(store.Add(&third, "ebcda", false));
    EXPECT_EQ(store.Count(), 3u);
    // Lookup goes by hash, so asking for "ebcda", a name never stored, returns the node stored as
    // "abcde".
    EXPECT_EQ(store.Find("ebcda")->id, 4);
    EXPECT_EQ(store.Find(std::string("second")), second);
    EXPECT_EQ(store.Find("missing"), nullptr);
}

// Ten textures go in with put-first false and the effect last with true. The walk still reaches
// the effect first, then the textures in the order they were added.
TEST_F(CacheStorageTest, WalksFollowRegistrationOrderWithPutFirstInFront) {
    std::vector<std::string> log;
    CacheStorage<IResourceBase>& store = CacheStorage<IResourceBase>::Instance();
    EXPECT_TRUE(store.ForEach(&IResourceBase::Create)) << "an empty store";
    for (int i = 0; i < 10; ++i)
        store.Add(new RecordingResource(log, "texture" + std::to_string(i), false), "texture" + std::to_string(i),
                  false);
    store.Add(new RecordingResource(log, "effect", false), "effect", true);
    EXPECT_TRUE(store.ForEach(&IResourceBase::Create));
    ASSERT_EQ(log.size(), 11u);
    EXPECT_EQ(log.front(), "effect.Create");
    EXPECT_EQ(log[1], "texture0.Create");
    EXPECT_EQ(log.back(), "texture9.Create");
}

// Resource b returns false, so each controller walk over the IResourceBase store reports failure
// and c is never called. The log is cleared between the walks so the second walk shows the same
// stop.
TEST_F(CacheStorageTest, WalkStopsAtTheFirstFailingResource) {
    std::vector<std::string> log;
    CacheStorage<IResourceBase>& store = CacheStorage<IResourceBase>::Instance();
    store.Add(new RecordingResource(log, "a", false), "a", false);
    store.Add(new RecordingResource(log, "b", true), "b", false);
    store.Add(new RecordingResource(log, "c", false), "c", false);
    EXPECT_FALSE(ResourceController::Instance().InvalidateAll());
    EXPECT_EQ(log, (std::vector<std::string>{"a.Invalidate", "b.Invalidate"}));
    log.clear();
    EXPECT_FALSE(ResourceController::Instance().ReleaseAll());
    EXPECT_EQ(log, (std::vector<std::string>{"a.Release", "b.Release"}));
}

// Name keys are hashes of strings and address keys are pointer values. Here the two are forced to
// the same number to show they are held in separate key spaces.
TEST_F(CacheStorageTest, AddressKeysLiveApartFromNameKeys) {
    NodeStore& store = NodeStore::Instance();
    Node* named = new Node{1};
    Node* keyed = new Node{2};
    ASSERT_TRUE(store.Add(named, "ab", false));
    // An address whose value equals the name's hash does not meet the name.
    const void* address = reinterpret_cast<const void*>(uintptr_t(NameHash("ab")));
    EXPECT_TRUE(store.AddByAddress(keyed, address, false));
    EXPECT_EQ(store.Find("ab"), named);
    EXPECT_EQ(store.FindByAddress(address), keyed);
    Node other{3};
    EXPECT_FALSE(store.AddByAddress(&other, address, false)) << "an address already keyed";
    // Addresses that differ only above 32 bits are different keys on a 64-bit machine.
    if (sizeof(void*) == 8) {
        // Setting bit 40 keeps the low 32 bits equal to the first address, so a store that kept
        // only those bits would see a taken key and refuse.
        const void* high = reinterpret_cast<const void*>(uintptr_t(NameHash("ab")) | (uintptr_t(1) << 40));
        Node* third = new Node{4};
        EXPECT_TRUE(store.AddByAddress(third, high, false));
        EXPECT_EQ(store.FindByAddress(high), third);
    }
}

// Register calls key resources by name in the shared IResourceBase store. A mesh under a name the
// texture already holds, and an empty name, both yield null and leave only the texture stored. The
// effect registered later still stands first in Items.
TEST_F(CacheStorageTest, RefusedRegistrationsReturnNullAndKeepNothing) {
    TextureResource* texture = ResourceController::RegisterTexture("txtr_twice");
    ASSERT_NE(texture, nullptr);
    testing::internal::CaptureStderr();
    EXPECT_EQ(ResourceController::RegisterMesh("txtr_twice"), nullptr);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("txtr_twice"), std::string::npos)
        << "the refusal is reported";
    EXPECT_EQ(ResourceController::RegisterTexture(""), nullptr);
    EXPECT_EQ(CacheStorage<IResourceBase>::Instance().Count(), 1u);
    EffectResource* effect = ResourceController::RegisterEffect("scene.fx");
    RenderToSurfaceResource* target = ResourceController::RegisterRenderToSurface("txtr_twice");
    ASSERT_NE(target, nullptr) << "keyed by its own address, beside the texture of its name";
    EXPECT_EQ(CacheStorage<IResourceBase>::Instance().Items().front(), effect);
    EXPECT_EQ(CacheStorage<IResourceBase>::Instance().Find("txtr_twice"), texture);
    EXPECT_EQ(CacheStorage<IResourceBase>::Instance().FindByAddress(target), target);
}

}  // namespace
