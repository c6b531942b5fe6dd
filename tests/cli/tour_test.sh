source "$(dirname "$0")/support.sh"

expect_exit 0 tour
