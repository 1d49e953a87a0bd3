# Sourced by the benchmarks that click the program's own window: a home of
# a returning user (no help slides over the window at start) in $sandbox,
# and a display $display of its own (Xvfb with openbox). Sets $xvfb and $wm,
# which the caller's cleanup ends.
export HOME="$sandbox/home" XDG_CONFIG_HOME="$sandbox/home/.config" XDG_DATA_HOME="$sandbox/home/.local/share" \
       XDG_CACHE_HOME="$sandbox/home/.cache" XDG_RUNTIME_DIR="$sandbox/run"
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" "$XDG_CONFIG_HOME/Halvory"
printf '[Strumvale]\nNeverShowItAgain=true\n' >"$XDG_CONFIG_HOME/Halvory/Strumvale.conf"
chmod 700 "$XDG_RUNTIME_DIR"
unset QT_QPA_PLATFORM
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
export DISPLAY=$display
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
openbox >/dev/null 2>&1 &
wm=$!
