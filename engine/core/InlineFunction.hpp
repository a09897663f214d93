#pragma once
// InlineFunction<R(Args...)>: a copyable callable like std::function that keeps a callable of up
// to kInlineFunctionBytes (a lambda capturing a few pointers, references and handles) in itself
// instead of on the heap. The game's per-frame callbacks (tween updates and completions, delayed
// actions) are stored in these, so that starting one allocates nothing. A bigger callable still
// works: it is then kept on the heap, as std::function would keep it.

#include <cstddef>
#include <functional>
#include <new>
#include <type_traits>
#include <utility>

namespace engine {

inline constexpr std::size_t kInlineFunctionBytes = 48;

template <class Signature, std::size_t Capacity = kInlineFunctionBytes>
class InlineFunction;

template <class R, class... Args, std::size_t Capacity>
class InlineFunction<R(Args...), Capacity> {
public:
    InlineFunction() noexcept = default;
    InlineFunction(std::nullptr_t) noexcept {}

    template <class F, class D = std::decay_t<F>,
              class = std::enable_if_t<!std::is_same_v<D, InlineFunction> && std::is_invocable_r_v<R, D&, Args...>>>
    InlineFunction(F&& f) {
        static_assert(std::is_copy_constructible_v<D>, "an InlineFunction is copyable: so must its callable be");
        if constexpr (std::is_pointer_v<D> || std::is_member_pointer_v<D> || IsStdFunction<D>::value)
            if (!f) return; // an empty function or a null pointer makes an empty InlineFunction
        if constexpr (kInline<D>) {
            ::new (static_cast<void*>(m_buffer)) D(std::forward<F>(f));
        } else {
            *reinterpret_cast<D**>(m_buffer) = new D(std::forward<F>(f));
        }
        m_ops = &kOps<D>;
    }

    InlineFunction(const InlineFunction& o) {
        if (o.m_ops) o.m_ops->copy(o.m_buffer, m_buffer);
        m_ops = o.m_ops;
    }
    InlineFunction(InlineFunction&& o) noexcept {
        if (o.m_ops) o.m_ops->move(o.m_buffer, m_buffer);
        m_ops = o.m_ops;
        o.m_ops = nullptr;
    }
    InlineFunction& operator=(const InlineFunction& o) {
        if (this != &o) {
            InlineFunction copy(o);
            *this = std::move(copy);
        }
        return *this;
    }
    InlineFunction& operator=(InlineFunction&& o) noexcept {
        if (this != &o) {
            Reset();
            if (o.m_ops) o.m_ops->move(o.m_buffer, m_buffer);
            m_ops = o.m_ops;
            o.m_ops = nullptr;
        }
        return *this;
    }
    InlineFunction& operator=(std::nullptr_t) noexcept {
        Reset();
        return *this;
    }
    ~InlineFunction() { Reset(); }

    explicit operator bool() const noexcept { return m_ops != nullptr; }

    // Calls the callable; an empty one throws std::bad_function_call, as std::function does.
    R operator()(Args... args) const {
        if (!m_ops) throw std::bad_function_call();
        return m_ops->call(const_cast<unsigned char*>(m_buffer), std::forward<Args>(args)...);
    }

    // Whether a callable of type F is kept in place (no heap allocation).
    template <class F> static constexpr bool StoresInline() { return kInline<std::decay_t<F>>; }

private:
    template <class T> struct IsStdFunction : std::false_type {};
    template <class S> struct IsStdFunction<std::function<S>> : std::true_type {};

    struct Ops {
        R (*call)(void*, Args&&...);
        void (*copy)(const void* from, void* to);
        void (*move)(void* from, void* to) noexcept; // leaves `from` with nothing to destroy
        void (*destroy)(void*) noexcept;
    };

    template <class D>
    static constexpr bool kInline = sizeof(D) <= Capacity && alignof(D) <= alignof(std::max_align_t) &&
                                    std::is_nothrow_move_constructible_v<D>;

    template <class D> static D& Held(void* b) {
        if constexpr (kInline<D>) return *std::launder(reinterpret_cast<D*>(b));
        else return **reinterpret_cast<D**>(b);
    }
    template <class D> static const D& Held(const void* b) { return Held<D>(const_cast<void*>(b)); }

    template <class D>
    static constexpr Ops kOps{
        [](void* b, Args&&... args) -> R { return std::invoke(Held<D>(b), std::forward<Args>(args)...); },
        [](const void* from, void* to) {
            if constexpr (kInline<D>) ::new (to) D(Held<D>(from));
            else *reinterpret_cast<D**>(to) = new D(Held<D>(from));
        },
        [](void* from, void* to) noexcept {
            if constexpr (kInline<D>) {
                ::new (to) D(std::move(Held<D>(from)));
                Held<D>(from).~D();
            } else {
                *reinterpret_cast<D**>(to) = *reinterpret_cast<D**>(from);
            }
        },
        [](void* b) noexcept {
            if constexpr (kInline<D>) Held<D>(b).~D();
            else delete *reinterpret_cast<D**>(b);
        },
    };

    void Reset() noexcept {
        if (m_ops) m_ops->destroy(m_buffer);
        m_ops = nullptr;
    }

    alignas(std::max_align_t) unsigned char m_buffer[Capacity];
    const Ops* m_ops = nullptr;
};

} // namespace engine
