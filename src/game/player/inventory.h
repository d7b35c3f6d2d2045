#pragma once
// Inventory: the bar of carried objects at the top of the screen.
//
// One instance, created on first use and destroyed by the application's exit
// handler; a tracked object ("Inventory"). The bar is open or closed: Toggle (its
// button) flips it, Close hides it (the menu button, and whenever a scene or a
// dialog hides the bar; every scene's construction closes it).
class Inventory {
public:
    static Inventory* Instance();   // null only when memory runs out
    static void Destroy();          // nothing when there is none

    void Close() { closed = true; }
    void Toggle()
    {
        justToggled = true;
        closed = !closed;
    }
    bool IsClosed() const { return closed; }

    bool closed = true;
    bool justToggled = false;       // set by Toggle

    Inventory(const Inventory&) = delete;
    Inventory& operator=(const Inventory&) = delete;

private:
    template <class T>
    friend void QeDelete(T* object);
    Inventory() = default;
    ~Inventory() = default;
};
