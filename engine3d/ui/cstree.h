// A general tree of values walked in pre-order: each node holds its parent, next sibling, first child
// and value; one sentinel node stands above the single top node and ends every walk. The window
// tree of the interface framework is a cstree<UIWindow*>.
#pragma once

template <class T>
class cstree {
public:
    struct node {
        node* parent;
        node* next;
        node* child;
        T value;
    };

    cstree() = default;
    ~cstree() { Clear(); }
    cstree(const cstree&) = delete;
    cstree& operator=(const cstree&) = delete;

    // The sentinel (made on first use); its parent, sibling and first child are itself while empty.
    node* root() {
        if (!m_sentinel)
            m_sentinel = MakeSentinel();
        return m_sentinel;
    }
    bool empty() const { return !m_sentinel || m_sentinel->child == m_sentinel; }
    node* top() { return empty() ? root() : m_sentinel->child; }

    // Appends a node as the last child of parent. Under the sentinel of a non-empty tree, the new
    // node becomes the top node and the old top node its only child. Allocation failure throws
    // std::bad_alloc and leaves the tree as it was.
    node* Insert(node* parent, const T& value) {
        node* sentinel = root();
        node* made = new node{parent, nullptr, nullptr, value};
        if (parent == sentinel) {
            if (sentinel->child != sentinel) {
                made->child = sentinel->child;
                made->child->parent = made;
            }
            sentinel->child = made;
            return made;
        }
        if (!parent->child) {
            parent->child = made;
            return made;
        }
        node* last = parent->child;
        while (last->next)
            last = last->next;
        last->next = made;
        return made;
    }

    // The first node in pre-order holding the value; the sentinel when none does.
    node* Find(const T& value) {
        for (node* n = top(); n != root(); n = Next(n))
            if (n->value == value)
                return n;
        return root();
    }

    template <class Function>
    void ForEach(node* first, node* end, Function function) {
        for (node* n = first; n != end && n != root(); n = Next(n))
            function(n->value);
    }

    // The node after n in pre-order; the sentinel after the last.
    node* Next(node* n) {
        if (n->child)
            return n->child;
        return NextSkippingChildren(n);
    }

    // The node after n's whole subtree in pre-order.
    node* NextSkippingChildren(node* n) {
        node* sentinel = root();
        for (; n != sentinel; n = n->parent)
            if (n->next)
                return n->next;
        return sentinel;
    }

    // Frees the node and all its descendants.
    void Erase(node* n) {
        node* sentinel = root();
        if (!n || n == sentinel)
            return;
        node* parent = n->parent;
        if (parent == sentinel) {
            sentinel->child = sentinel;
        } else if (parent->child == n) {
            parent->child = n->next;
        } else {
            node* before = parent->child;
            while (before->next != n)
                before = before->next;
            before->next = n->next;
        }
        Free(n);
    }

    // Frees every node and the sentinel.
    void Clear() {
        if (!m_sentinel)
            return;
        if (!empty())
            Free(m_sentinel->child);
        delete m_sentinel;
        m_sentinel = nullptr;
    }

private:
    static node* MakeSentinel() {
        node* sentinel = new node{nullptr, nullptr, nullptr, T()};
        sentinel->parent = sentinel->next = sentinel->child = sentinel;
        return sentinel;
    }

    // Children first, in sibling order.
    static void Free(node* n) {
        for (node* child = n->child; child;) {
            node* next = child->next;
            Free(child);
            child = next;
        }
        delete n;
    }

    node* m_sentinel = nullptr;
};
