// Named store of one item type: lookup by NameHash, walks in registration order. One store per
// type (a singleton); the resource store owns its items, the stores of render objects only index them.
#pragma once

#include "common/NameHash.h"
#include "common/Singleton.h"

#include <cstdint>
#include <list>
#include <map>
#include <string>
#include <unordered_set>

template <class T>
class CacheStorage : public Singleton<CacheStorage<T>> {
public:
    ~CacheStorage() override {
        if (ownsItems_) DeleteAll();
        byName_.clear();
        byAddress_.clear();
        listed_.clear();
        items_.clear();
    }

    // False for a null item, an item already stored, or a name whose hash is taken.
    bool Add(T* item, const std::string& name, bool putFirst) {
        if (!item || listed_.count(item) || byName_.count(NameHash(name))) return false;
        byName_[NameHash(name)] = item;
        Insert(item, putFirst);
        return true;
    }

    // Keys an item that has no name of its own by an address. Address keys live apart from name
    // keys, so the two can never collide, whatever the width of an address.
    bool AddByAddress(T* item, const void* keyValue, bool putFirst) {
        uintptr_t key = reinterpret_cast<uintptr_t>(keyValue);
        if (!item || listed_.count(item) || byAddress_.count(key)) return false;
        byAddress_[key] = item;
        Insert(item, putFirst);
        return true;
    }

    T* Find(const char* name) const { return Lookup(byName_, NameHash(name)); }
    T* Find(const std::string& name) const { return Lookup(byName_, NameHash(name)); }
    T* FindByAddress(const void* keyValue) const { return Lookup(byAddress_, reinterpret_cast<uintptr_t>(keyValue)); }

    // Calls operation on the items in list order and stops at the first that fails.
    bool ForEach(bool (T::*operation)()) {
        for (T* item : items_)
            if (!(item->*operation)()) return false;
        return true;
    }

    void DeleteAll() {
        std::list<T*> doomed;
        doomed.swap(items_);
        byName_.clear();
        byAddress_.clear();
        listed_.clear();
        for (T* item : doomed) delete item;
    }

    // Drops every entry without deleting the items: for stores that only index items owned elsewhere.
    void Forget() {
        items_.clear();
        byName_.clear();
        byAddress_.clear();
        listed_.clear();
    }

    void SetOwnsItems(bool owns) { ownsItems_ = owns; }
    size_t Count() const { return items_.size(); }
    const std::list<T*>& Items() const { return items_; }

protected:
    CacheStorage() = default;

private:
    template <class Key>
    static T* Lookup(const std::map<Key, T*>& map, Key key) {
        auto found = map.find(key);
        return found == map.end() ? nullptr : found->second;
    }

    void Insert(T* item, bool putFirst) {
        listed_.insert(item);
        if (putFirst)
            items_.push_front(item);
        else
            items_.push_back(item);
    }

    std::map<uint32_t, T*> byName_;
    std::map<uintptr_t, T*> byAddress_;
    std::list<T*> items_;
    std::unordered_set<T*> listed_;
    bool ownsItems_ = false;
};

// Names the store a class works with; it has no operations.
template <class T>
class CacheUser {};
