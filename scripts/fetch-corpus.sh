#!/usr/bin/env bash
# Fetches the real style sheets of the round-trip test (frameworks, icon fonts, resets, utility
# classes, right-to-left and minified builds, documentation themes) and the lightningcss minifier
# that judges it from the npm registry. The packages go to tests/data/node_modules (not in git); the style sheets
# the test reads are copied to tests/data/frameworks/, which is in git, with SOURCE.txt naming where
# each came from. Running it again with the same versions changes nothing.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

data=tests/data
out=$data/frameworks

# package alias -> registry package and exact version
packages=(
    "normalize.css@npm:normalize.css@8.0.1"
    "bootstrap3@npm:bootstrap@3.4.1"
    "bootstrap5@npm:bootstrap@5.3.9"
    "bulma@npm:bulma@1.0.4"
    "purecss@npm:purecss@3.1.0"
    "animate.css@npm:animate.css@4.1.1"
    "lightningcss-cli@npm:lightningcss-cli@1.33.0"
    # icon fonts
    "font-awesome@npm:font-awesome@4.7.0"
    "fontawesome-free@npm:@fortawesome/fontawesome-free@6.7.2"
    "bootstrap-icons@npm:bootstrap-icons@1.11.3"
    "boxicons@npm:boxicons@2.1.4"
    "flag-icons@npm:flag-icons@7.2.3"
    # frameworks of several generations, right-to-left and minified builds among them
    "bootstrap4@npm:bootstrap@4.6.2"
    "bulma09@npm:bulma@0.9.4"
    "foundation-sites@npm:foundation-sites@6.8.1"
    "skeleton-css@npm:skeleton-css@2.0.4"
    "milligram@npm:milligram@1.4.1"
    "spectre.css@npm:spectre.css@0.5.9"
    "uikit@npm:uikit@3.21.16"
    "materialize-css@npm:materialize-css@1.0.0"
    "pico@npm:@picocss/pico@2.0.6"
    "water.css@npm:water.css@2.1.1"
    "mvp.css@npm:mvp.css@1.15.0"
    "sakura.css@npm:sakura.css@1.5.0"
    # resets
    "modern-normalize@npm:modern-normalize@3.0.1"
    "sanitize.css@npm:sanitize.css@13.0.0"
    "reset-css@npm:reset-css@5.0.2"
    "minireset.css@npm:minireset.css@0.0.7"
    "the-new-css-reset@npm:the-new-css-reset@1.11.3"
    # utility classes
    "tachyons@npm:tachyons@4.12.0"
    "basscss@npm:basscss@8.1.0"
    # documentation and code themes
    "highlight.js@npm:highlight.js@11.10.0"
    "prismjs@npm:prismjs@1.29.0"
    "github-markdown-css@npm:github-markdown-css@5.8.1"
    "docsify@npm:docsify@4.13.1"
    "reveal.js@npm:reveal.js@5.1.0"
    "katex@npm:katex@0.16.11"
    # the peer that corvanel-format --check is held against (tests only)
    "css-tree@npm:css-tree@3.2.1"
    "csstree-validator@npm:csstree-validator@4.0.1"
)

if ! command -v npm >/dev/null; then
    echo "fetch-corpus: npm is needed (apt-get install npm)" >&2
    exit 1
fi

npm install --prefix "$data" --no-save --no-package-lock --no-audit --no-fund "${packages[@]}"

# target file <- package file
copies=(
    "normalize.css:normalize.css/normalize.css"
    "bootstrap3.css:bootstrap3/dist/css/bootstrap.css"
    "bootstrap5.css:bootstrap5/dist/css/bootstrap.css"
    "bulma.css:bulma/css/bulma.css"
    "pure.css:purecss/build/pure.css"
    "animate.css:animate.css/animate.css"
    "bootstrap.min.css:bootstrap5/dist/css/bootstrap.min.css"
    "bulma.min.css:bulma/css/bulma.min.css"
    "font-awesome4.css:font-awesome/css/font-awesome.css"
    "font-awesome4.min.css:font-awesome/css/font-awesome.min.css"
    "fontawesome6-all.css:fontawesome-free/css/all.css"
    "bootstrap-icons.css:bootstrap-icons/font/bootstrap-icons.css"
    "boxicons.css:boxicons/css/boxicons.css"
    "flag-icons.css:flag-icons/css/flag-icons.css"
    "bootstrap4.css:bootstrap4/dist/css/bootstrap.css"
    "bootstrap4-grid.min.css:bootstrap4/dist/css/bootstrap-grid.min.css"
    "bootstrap5.rtl.css:bootstrap5/dist/css/bootstrap.rtl.css"
    "bootstrap5-reboot.css:bootstrap5/dist/css/bootstrap-reboot.css"
    "bootstrap5-utilities.rtl.min.css:bootstrap5/dist/css/bootstrap-utilities.rtl.min.css"
    "bulma09-rtl.css:bulma09/css/bulma-rtl.css"
    "foundation.css:foundation-sites/dist/css/foundation.css"
    "skeleton.css:skeleton-css/css/skeleton.css"
    "milligram.css:milligram/dist/milligram.css"
    "milligram.min.css:milligram/dist/milligram.min.css"
    "spectre.css:spectre.css/dist/spectre.css"
    "spectre-icons.css:spectre.css/dist/spectre-icons.css"
    "uikit-rtl.min.css:uikit/dist/css/uikit-rtl.min.css"
    "materialize.css:materialize-css/dist/css/materialize.css"
    "pico.css:pico/css/pico.css"
    "water.css:water.css/out/water.css"
    "mvp.css:mvp.css/mvp.css"
    "sakura.css:sakura.css/css/sakura.css"
    "modern-normalize.css:modern-normalize/modern-normalize.css"
    "sanitize.css:sanitize.css/sanitize.css"
    "sanitize-forms.css:sanitize.css/forms.css"
    "sanitize-typography.css:sanitize.css/typography.css"
    "reset-css.css:reset-css/reset.css"
    "minireset.css:minireset.css/minireset.css"
    "the-new-css-reset.css:the-new-css-reset/css/reset.css"
    "tachyons.css:tachyons/css/tachyons.css"
    "basscss.css:basscss/css/basscss.css"
    "highlightjs-github.css:highlight.js/styles/github.css"
    "highlightjs-monokai-sublime.css:highlight.js/styles/monokai-sublime.css"
    "highlightjs-atom-one-dark.css:highlight.js/styles/atom-one-dark.css"
    "prism.css:prismjs/themes/prism.css"
    "prism-okaidia.css:prismjs/themes/prism-okaidia.css"
    "github-markdown.css:github-markdown-css/github-markdown.css"
    "docsify-vue.css:docsify/lib/themes/vue.css"
    "reveal.css:reveal.js/dist/reveal.css"
    "reveal-black.css:reveal.js/dist/theme/black.css"
    "katex.css:katex/dist/katex.css"
)

mkdir -p "$out"
{
    echo "Framework style sheets of the round-trip test, copied unchanged by scripts/fetch-corpus.sh"
    echo "from packages of the npm registry (https://registry.npmjs.org/). Each file keeps its licence"
    echo "header; the licence of each package is given below."
    echo
    for copy in "${copies[@]}"; do
        target=${copy%%:*}
        source=${copy#*:}
        package=${source%%/*}
        cp "$data/node_modules/$source" "$out/$target"
        name=$(node -p "require('./$data/node_modules/$package/package.json').name")
        version=$(node -p "require('./$data/node_modules/$package/package.json').version")
        license=$(node -p "require('./$data/node_modules/$package/package.json').license")
        echo "$target: $name $version ($license), ${source#*/}"
    done
} >"$out/SOURCE.txt"

# lightningcss-cli puts its native binary in place in a postinstall step; npm versions that hold
# back install scripts leave a placeholder, so the step is run here when the binary does not answer.
lightningcss=$data/node_modules/.bin/lightningcss
if ! "$lightningcss" --version >/dev/null 2>&1; then
    (cd "$data/node_modules/lightningcss-cli" && node postinstall.js)
fi
"$lightningcss" --version >/dev/null
echo "fetch-corpus: $(ls "$out" | wc -l) files in $out; judge: $lightningcss"
