#!/bin/sh
# Scores of the forecast schemes on the January 1996 series, measured with VERIFY: the two
# presets and the modern scheme with one ingredient changed at a time. A report, not a timed
# benchmark; docs/model.md holds its table.
#
#   bench/model/scheme_report.sh [BUILD_DIR] [SERIES_FOLDER]
set -eu
build=${1:-build}
series=${2:-data/verify/1996-01}
verify="$build/verification/VERIFY"
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

echo "| options | 12-h RMS | 24-h RMS | 36-h RMS (persistence) | 36-h S1 (persistence) | 36-h wins on RMS | warnings |"
echo "|---|---|---|---|---|---|---|"
run() {
    "$verify" --settings data/KOVRA.d --geometry data/BARODATA.D --out "$out" --no-maps \
        --leave-out 011412Z --series "$series" "$@" >"$out/console" 2>"$out/errors" || {
        echo "| $* | stopped: $(tail -1 "$out/errors") |"
        return
    }
    warnings=$(grep -c "warning" "$out/errors" || true)
    awk -v warnings="$warnings" -v scheme="$*" '
        /^12 h .*\|/ { rms12 = $7 }
        /^24 h .*\|/ { rms24 = $7 }
        /^36 h .*\|/ { rms36 = $7; pers36 = $8; s1 = $9; s1p = $10 }
        /^36 h: forecast beats persistence/ { wins = $7 " of " $9 }
        END {
            printf "| %s | %s m | %s m | %s m (%s m) | %s (%s) | %s | %s |\n", scheme, rms12,
                   rms24, rms36, pers36, s1, s1p, wins, warnings
        }' "$out/console"
}
run --scheme classic
run --scheme modern
run --scheme modern --forcing core
run --scheme modern --boundary-zone 0
run --scheme modern --boundary-zone 4
run --scheme modern --beta off
run --scheme modern --smoothing current-level
run --scheme modern --smoothing both-levels
run --scheme modern --smoothing scale-selective
run --scheme modern --smoothing off
run --scheme modern --time-filter robert-asselin
run --scheme modern --time-filter williams
run --scheme classic --forcing everywhere --boundary-zone 3 --beta on
# The local Coriolis parameter, and the numerics added to the modern scheme, each alone and
# then together.
run --scheme modern --relative-vorticity mean-f
run --scheme modern --relative-vorticity local-f
run --scheme modern --helmholtz constant
run --scheme modern --relative-vorticity mean-f --helmholtz constant
run --scheme modern --hyperdiffusion on
run --scheme modern --smoothing off --hyperdiffusion on
run --scheme modern --jacobian fourth
run --scheme modern --sub-steps courant
run --scheme modern --sub-steps courant --time-filter williams
run --scheme modern --jacobian fourth --sub-steps courant
run --scheme modern --smoothing off --hyperdiffusion on --sub-steps courant
run --scheme modern --smoothing off --hyperdiffusion on --jacobian fourth --sub-steps courant
# The boundary: the radiation condition where the flow leaves, the zone only where it comes
# in, each alone and together.
run --scheme modern --outflow radiation
run --scheme modern --zone-where inflow
run --scheme modern --outflow radiation --zone-where inflow
run --scheme modern --outflow radiation --boundary-zone 0
# The smoother on the forecast's change since the analysis instead of the field, plain and
# scale-selective, and without the boundary zone.
run --scheme modern --smoothing change
run --scheme modern --smoothing change-scale-selective
run --scheme modern --smoothing change --boundary-zone 0
# The 500 hPa flow as a level of an equivalent-barotropic atmosphere: the relative vorticity
# carried by the wind of that level, the planetary vorticity by the 500 hPa wind.
run --scheme modern --equivalent-barotropic on
# The preset's smoothing (the interior on both levels) with the smoother-desmoother's boundary
# options, for comparison with the rows above.
run --scheme modern --smoothing scale-selective --outflow radiation
