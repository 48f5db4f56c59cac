# Generates the locales that the tests run the window under, when missing.
TEST_LOCALES=(en_US.UTF-8 de_DE.UTF-8 fr_FR.UTF-8)

need_locales() {
    need_packages locales
    local runner=()
    [ "$(id -u)" -eq 0 ] || runner=(sudo -n)
    local name
    for name in "${TEST_LOCALES[@]}"; do
        # locale -a spells them in lower case without the dash: de_DE.utf8
        local spelled=${name%.UTF-8}.utf8
        if ! locale -a 2>/dev/null | grep -qx "$spelled"; then
            echo "Generating the locale $name"
            "${runner[@]}" localedef -i "${name%.UTF-8}" -f UTF-8 "$name" || {
                echo "Could not generate $name; run: sudo localedef -i ${name%.UTF-8} -f UTF-8 $name" >&2
                return 1
            }
        fi
    done
}
