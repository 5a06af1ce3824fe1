# Sourced by the window tests of the demo: its pictures as the headless game shows them, at the
# title menu and at each wait of the opening, which a window must match. The sourcing script sets
# rpg, data and seed.
opening_keys=(Enter Space Space Space Space Space Enter)

# A script that answers the first K waits ends at the next one, so its last present is that
# wait's picture; the title alone is kept on screen for a second present by one harmless event.
opening_picture() {  # opening_picture K OUT: the picture after the first K keys
  local k=$1 out=$2 keys="$work/opening-$1.keys" presents i
  {
    echo "repeat off"
    for ((i = 0; i < k; i++)); do
      if ((i == 0)); then echo "@1 press ${opening_keys[0]}"
      else echo "@wait press ${opening_keys[i]}"; fi
      echo "@+1 release ${opening_keys[i]}"
    done
    ((k == 0)) && echo "@2 release Enter"
  } >"$keys"
  presents=$("$rpg" --headless --data "$data" --seed "$seed" --input "$keys" --hash 2>/dev/null |
    grep -c '^frame [0-9]')
  "$rpg" --headless --data "$data" --seed "$seed" --input "$keys" --frames "$work/opening-$k" \
    --shot "$presents" >/dev/null 2>&1
  mv "$work/opening-$k/frame-$(printf %06d "$presents").png" "$out" ||
    fail "no headless frame after $k keys"
}
